/*
 * Runs the real game scene without a device for the content tests. Construction sets up a headless
 * host with a fixed clock and language, SetUp() seeds the random numbers and captures the log, and
 * build() then begin() bring the scene up to a loaded world. The accessors reach the game through
 * its static instances and throw when one is absent, so they are for use after the scene has
 * started. Profile changes that should shape the start belong before begin().
 */
#include "content/SceneFixture.h"

#include <nlohmann/json.hpp>

#include "audio/Sound.h"
#include "base/DateTime.h"
#include "content/GameScene.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/input/Physics.h"
#include "platform/render/Camera.h"
#include "platform/system/Random.h"
#include "playfield/Block.h"
#include "playfield/Generation.h"
#include "services/PlayGamesScript.h"
#include "ui/Menu.h"

namespace contenttest {

using holdfast::Params;

namespace {

engine::HeadlessHost::Setup deviceWithAds() {
    engine::HeadlessHost::Setup setup;
    setup.assets = HOLDFAST_ASSET_DIR;
    // A fixed local start time keeps whatever reads the clock the same from run to run.
    setup.start = holdfast::DateTime::fromCivil(2030, 3, 1, 9, 0, 0, holdfast::DateTime::Kind::Local);
    setup.store = false;
    setup.gameServices = false;
    return setup;
}

}  // namespace

SceneFixture::SceneFixture() : host(deviceWithAds()) {
    application.setSystemLanguage("en");
}

SceneFixture::~SceneFixture() {
    // The sink set in SetUp() captures this fixture, so it must be replaced before logLines is
    // destroyed. The destructor body runs before the members go.
    engine::Log::setSink(previousSink_);
}

void SceneFixture::SetUp() {
    // One fixed seed makes random choices repeat, so a test meets the same run each time.
    engine::Random::setProcessSeed(2030);
    previousSink_ = engine::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
}

void SceneFixture::build() {
    holdfast::GameScene::build(*scene);
}

void SceneFixture::begin() {
    scene->begin();
    wait(FrameSeconds);
    // The world shown at scene start loads like any other: touches reach it once its bar is full.
    constexpr int LongestLoadFrames = 60;
    // Stops as soon as loading ends and after 60 frames, one second, at the latest. It reports
    // nothing if the world is still loading then.
    for (int frame = 0; frame < LongestLoadFrames && menu().isLoading; ++frame) wait(FrameSeconds);
}

void SceneFixture::returningPlayerOn(holdfast::ThemeEnum world) {
    holdfast::Profile& profile = Params::profile;
    profile.first = false;
    profile.hasAcceptedPrivacyPolicy = true;
    // Every world is opened, so a test that needs a locked one has to clear its entry after this
    // call.
    for (std::size_t i = 0; i < profile.hasTheme().size(); ++i) profile.hasTheme()[i] = true;
    profile.currentTheme(static_cast<int>(world));
}

std::optional<glm::vec2> SceneFixture::target(const std::string& name) const {
    // Empty when the target has no point at the moment, so callers check it before dereferencing.
    return automation.targets.locate(name).point;
}

glm::vec2 SceneFixture::screenPointOf(glm::vec3 world) const {
    return glm::vec2(game().Cam->WorldToScreenPoint(world, input.screenSize()));
}

engine::SceneObject* SceneFixture::objectUnder(glm::vec2 point) const {
    const auto hit =
        engine::Physics::Raycast(*scene, game().Cam->ScreenPointToRay(point, input.screenSize()));
    // Null when the ray meets nothing.
    return hit ? hit->object : nullptr;
}

holdfast::Menu& SceneFixture::menu() {
    // Throwing ends the test with a clear message where a null dereference would bring down the
    // whole test program.
    if (!holdfast::Menu::Instance) throw std::runtime_error("the menu has not started");
    return *holdfast::Menu::Instance;
}

holdfast::MotorGame& SceneFixture::game() {
    if (!holdfast::MotorGame::Instance) throw std::runtime_error("the run controller has not started");
    return *holdfast::MotorGame::Instance;
}

holdfast::Generation& SceneFixture::area(holdfast::ThemeEnum world) {
    // An index beyond the list makes at() throw, while an empty slot is caught by the check below.
    holdfast::Generation* found = menu().Themes.at(static_cast<std::size_t>(world));
    if (!found) throw std::runtime_error("no area for a world");
    return *found;
}

holdfast::Generation& SceneFixture::shownArea() {
    // Follows the world on show, which can be a locked one and so differ from the world in the
    // profile.
    return area(static_cast<holdfast::ThemeEnum>(menu().currentTheme));
}

holdfast::Block& SceneFixture::currentBlock() const {
    holdfast::Block* block = shownArea().currentBlock.get();
    if (!block) throw std::runtime_error("no current block");
    return *block;
}

std::vector<std::string> SceneFixture::sounds() const {
    std::vector<std::string> names;
    // The names keep the order of the log, so a test can count only the sounds added after a given
    // size.
    for (const auto& entry : events.entriesOfType("sound")) names.push_back(entry.at("name"));
    return names;
}

}  // namespace contenttest
