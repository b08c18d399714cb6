/*
 * Builds a small headless game scene for tests, brings it to the point where touches count, and
 * reads back what the game did. The constructor prepares the host and its assets; SetUp() then
 * creates the objects and wires them together through raw pointers into the scene. The scene
 * begins only in start(), which steps frames until the first world has loaded. Derived fixtures
 * replace the areas by overriding buildWorlds() and add further objects between SetUp() and
 * start(). Sounds and music are read from the host's event log, while debug lines arrive through a
 * sink installed for the test.
 */
#include "support/GameFixture.h"

#include "audio/GameClips.h"
#include "audio/Sound.h"
#include "base/DateTime.h"
#include "content/GameScene.h"
#include "content/MenuScreensBuilder.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/system/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "playfield/BackgroundGenerator.h"
#include "playfield/Block.h"
#include "playfield/Generation.h"
#include "services/PlayGamesScript.h"
#include "ui/Menu.h"

namespace gametest {

using holdfast::Block;
using holdfast::Menu;
using holdfast::MotorGame;

namespace {

// Declares parameters and a single state but no transitions, so a trigger set by the game is
// accepted by name yet leads to no other state.
std::shared_ptr<const engine::AnimatorController> controllerWith(const std::string& name,
                                                                 const std::vector<std::string>& triggers,
                                                                 const std::vector<std::string>& bools = {}) {
    auto controller = std::make_shared<engine::AnimatorController>(name);
    for (const std::string& trigger : triggers) controller->addTrigger(trigger);
    for (const std::string& flag : bools) controller->addBool(flag);
    controller->addState("Idle");
    return controller;
}

// Built on the first call and shared by later fixtures in the process; the const pointee keeps one
// test from changing it for the next.
const std::shared_ptr<const engine::AnimatorController>& menuScreens() {
    static const auto controller =
        controllerWith("Menu", {"Tutorial", "Next", "Play", "GameOver", "Retry", "Return"});
    return controller;
}

const std::shared_ptr<const engine::AnimatorController>& popupAnimation() {
    static const auto controller = controllerWith("Popup", {"Go"});
    return controller;
}

const std::shared_ptr<const engine::AnimatorController>& blockAnimation() {
    static const auto controller = controllerWith("Block", {"Filled", "Empty", "Reset"}, {"Pressed"});
    return controller;
}

}  // namespace

engine::HeadlessHost::Setup GameFixture::quietDevice() {
    engine::HeadlessHost::Setup setup;
    setup.assets = "in-memory-clips";
    setup.start = holdfast::DateTime::fromCivil(2025, 6, 1, 12, 0, 0, holdfast::DateTime::Kind::Local);
    setup.advertising = false;
    setup.store = false;
    setup.gameServices = false;
    return setup;
}

GameFixture::GameFixture() : GameFixture(quietDevice()) {}

// The host is declared before the references drawn from it, so `resources` is already bound when
// this body runs.
GameFixture::GameFixture(const engine::HeadlessHost::Setup& setup) : host(setup) {
    audiotest::addSilentGameClips(resources);
    // The screens take their layout from the game's own file.
    const engine::Resources assets(HOLDFAST_ASSET_DIR);
    // A layout that can't be loaded causes no failure here; "content/screens" is then simply not
    // added to `resources`.
    if (const auto layout = assets.loadText("content/screens")) resources.addText("content/screens", *layout);
}

// The sink's lambda holds `this`, so it must go before the members do. This body runs ahead of
// their destruction, so lines logged while the scene is torn down no longer reach `logLines` or
// `onLog`.
GameFixture::~GameFixture() {
    engine::Log::setSink(previousSink_);
}

// Writes into a static table, so each test has to fill it again after the reset made by statics_.
void GameFixture::fillTextStandIns() {
    for (const int id : {2, 610, 611, 612, 613, 614})
        holdfast::Translate::UiText[id] = "text " + std::to_string(id);
}

void GameFixture::SetUp() {
    engine::Random::setProcessSeed(2025);
    holdfast::Params::useServices(&services);
    fillTextStandIns();
    // The line is stored before `onLog` runs, so a callback already finds it at the back of
    // `logLines`.
    previousSink_ = engine::Log::setSink([this](std::string_view line) {
        logLines.emplace_back(line);
        if (onLog) onLog(line);
    });
    scene->CreateObject("Sound").AddComponent<holdfast::Sound>();
    scene->CreateObject("GameServices").AddComponent<holdfast::PlayGamesScript>();
    // The game's order: the worlds and the run controller exist before the menu, whose scene start
    // shows the first world through them.
    buildCamera();
    // buildRunController() stores the camera and the chain, buildMenu() takes `worlds`, and
    // buildPopups() needs both the canvas and the run controller. A call moved ahead of what it
    // depends on would work with a null pointer or an empty list.
    buildBackgroundChain();
    buildWorlds();
    buildRunController();
    buildMenu();
    buildPopups();
}

// The checks are EXPECTs, so a bad start is reported but the test body still carries on.
void GameFixture::start() {
    const std::size_t linesBefore = logLines.size();
    scene->begin();
    wait(FrameSeconds);
    // The world shown at scene start loads like any other: touches reach it once its bar is full.
    constexpr int LongestLoadFrames = 60;
    // At most 60 further frames of 1/60 s, about one second of game time; a bar that never fills
    // fails the check below instead of hanging the test.
    for (int frame = 0; frame < LongestLoadFrames && menu->isLoading; ++frame) wait(FrameSeconds);
    EXPECT_FALSE(menu->isLoading) << "the first world never finished loading";
    EXPECT_FALSE(game->pointerTimeout) << "touches are still blocked once the first world has loaded";
    // Only lines logged from scene->begin() onwards are judged. If SetUp() had left 3 lines,
    // checking starts at index 3.
    for (std::size_t i = linesBefore; i < logLines.size(); ++i)
        EXPECT_FALSE(logLines[i].starts_with("fault")) << "scene start: " << logLines[i];
}

void GameFixture::buildCamera() {
    engine::SceneObject& object = scene->CreateObject("Camera");
    object.localPosition = {0.0f, 0.0f, 10.0f};
    camera = &object.AddComponent<engine::Camera>();
}

void GameFixture::buildBackgroundChain() {
    engine::SceneObject& root = scene->CreateObject("Background");
    root.localPosition = {0.0f, -1.0f, 4.0f};
    chain = &root.AddComponent<holdfast::BackgroundGenerator>();
    backupBackgrounds = &scene->CreateObject("BackupBackgrounds");
    backupBackgrounds->localPosition = {0.0f, -100.0f, 0.0f};
    chain->BackupBackgrounds = backupBackgrounds;
    // A bare template, so its boot steps never run: every world starts without tiles.
    bootObject = &scene->CreateTemplate("Params").AddComponent<holdfast::Params>();
    // Gives each world a key with an empty list. PlayfieldFixture::addTile() looks that key up
    // with at(), which relies on it being there.
    for (const std::string_view world : holdfast::ThemeNames)
        bootObject->BackgroundParts[std::string(world)] = {};
    bootObject->Fingers = {&scene->CreateTemplate("Finger")};
    holdfast::Params::Instance = bootObject;
}

// Each area lands at the index of its enum value, so worlds[2] belongs to
// static_cast<ThemeEnum>(2). An override has to keep that order.
void GameFixture::buildWorlds() {
    for (int world = 0; world < holdfast::NumberOfThemes; ++world)
        worlds.push_back(&addQuietArea(static_cast<holdfast::ThemeEnum>(world)));
}

// All parts hang under the area's root, so showing or hiding the root carries them along. The
// carriers are bare objects without a Carrier component.
holdfast::Generation& GameFixture::addQuietArea(holdfast::ThemeEnum world) {
    const std::string name(holdfast::toString(world));
    engine::SceneObject& object = scene->CreateObject(name + "Area");
    object.SetActive(false);  // the menu shows one world at a time
    auto& area = object.AddComponent<holdfast::Generation>();
    area.enabled = false;
    area.Theme = world;
    area.StartBlockGO = &scene->CreateObject(name + "StartBlockGO", &object);
    // No collider: no finger meets it. Never empty, so it never leaves on its own.
    engine::SceneObject& startBlock = scene->CreateObject(name + "StartBlock", area.StartBlockGO);
    startBlock.AddComponent<engine::Animator>(blockAnimation());
    startBlock.AddComponent<Block>().Ressource = 1;
    area.Carrier1 = &scene->CreateObject(name + "Carrier1", &object);
    area.Carrier2 = &scene->CreateObject(name + "Carrier2", &object);
    area.BackupBlocks = &scene->CreateObject(name + "BackupBlocks", &object);
    return area;
}

void GameFixture::buildMenu() {
    engine::SceneObject& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& object = scene->CreateObject("Menu");
    object.AddComponent<engine::Animator>(menuScreens());
    menu = &object.AddComponent<Menu>();
    auto label = [&](const std::string& name) {
        return &scene->CreateObject(name, &canvas).AddComponent<engine::Label>();
    };
    menu->txtExtract = label("txtExtract");
    menu->txtShield = label("txtShield");
    menu->txtWpnSlow = label("txtWpnSlow");
    menu->timeExtract = label("timeExtract");
    menu->timeWpnSlow = label("timeWpnSlow");
    menu->Score = label("Score");
    menu->_Resources = label("_Resources");
    menu->EventName = label("EventName");
    menu->EventTimer = label("EventTimer");
    engine::SceneObject& shieldButton = scene->CreateObject("btnShield", &canvas);
    shieldButton.AddComponent<engine::Image>();
    menu->btnShield = &shieldButton.AddComponent<engine::Button>();
    menu->Clock = &scene->CreateObject("Clock", &canvas).AddComponent<engine::Image>();
    menu->DeadZone = &scene->CreateObject("DeadZone", &canvas);
    engine::SceneObject& hints = scene->CreateObject("FingerHints");
    for (int world = 0; world < holdfast::NumberOfThemes; ++world)
        menu->FingerTutorial.push_back(
            &scene->CreateObject("FingerTutorial" + std::to_string(world), &hints));
    menu->Themes = worlds;
    menu->DirectionnalLight = &scene->CreateObject("Sun").AddComponent<engine::DirectionalLight>();
    menu->POSTFX = &scene->CreateObject("PostProcess").AddComponent<engine::PostProcessVolume>();
    menu->GameUI = &scene->CreateObject("GameUI", &object);
    holdfast::MenuScreensBuilder::build(*scene, canvas, *menu);
}

void GameFixture::buildRunController() {
    game = &scene->CreateObject("MotorGame").AddComponent<MotorGame>();
    game->Cam = camera;
    game->resources = {"Resource1", "Resource2", "Resource3", "Resource4"};
    game->Background = chain;
}

// Needs the canvas made by buildMenu(). Popup0, PopupImage0 and PopupLabel0 are each the child of
// the one before; the inactive image hides its label too, while the animator on the outer object
// stays active.
void GameFixture::buildPopups() {
    engine::SceneObject& canvas = *scene->Find("Canvas");
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        engine::SceneObject& popup = scene->CreateObject("Popup" + n, &canvas);
        popup.AddComponent<engine::Animator>(popupAnimation());
        engine::SceneObject& image = scene->CreateObject("PopupImage" + n, &popup);
        image.AddComponent<engine::RectTransform>();
        image.AddComponent<engine::Image>();
        image.SetActive(false);
        scene->CreateObject("PopupLabel" + n, &image).AddComponent<engine::Label>();
        popups.push_back(&popup);
    }
    game->resourceHolder = popups;
}

// The position goes on the root and the block keeps its local origin, so `at` is its place in the
// world. Both amounts are set, so by default the block starts with 10 of 10.
Block& GameFixture::addBlock(const std::string& name, glm::vec3 at, int ressource) {
    engine::SceneObject& root = scene->CreateObject(name + "Root");
    root.localPosition = at;
    engine::SceneObject& object = scene->CreateObject(name, &root);
    object.tag = "Block";
    object.AddComponent<engine::BoxCollider>();
    object.AddComponent<engine::Animator>(blockAnimation());
    Block& block = object.AddComponent<Block>();
    block.Ressource = ressource;
    block.currentRessource = ressource;
    return block;
}

engine::SceneObject& GameFixture::addHazard(const std::string& name, glm::vec3 at) {
    engine::SceneObject& object = scene->CreateObject(name);
    object.tag = "Weapon";
    object.localPosition = at;
    object.AddComponent<engine::BoxCollider>();
    return object;
}

// Projects with the input's own screen size, so the result is in the pixels the finger uses.
glm::vec2 GameFixture::screenPointOf(glm::vec3 world) const {
    return glm::vec2(camera->WorldToScreenPoint(world, input.screenSize()));
}

// Takes the block's world position at the time of the call; ask again once the block has moved.
glm::vec2 GameFixture::screenPointOf(const Block& block) const {
    return screenPointOf(block.object().position());
}

// Rebuilt from the event log on each call, repeats included. at() throws if a "sound" entry has no
// "name".
std::vector<std::string> GameFixture::sounds() const {
    std::vector<std::string> names;
    for (const auto& entry : events.entriesOfType("sound")) names.push_back(entry.at("name"));
    return names;
}

std::vector<std::string> GameFixture::musicStates() const {
    std::vector<std::string> states;
    for (const auto& entry : events.entriesOfType("music")) states.push_back(entry.at("state"));
    return states;
}

}  // namespace gametest
