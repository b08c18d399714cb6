/*
 * Wires one scene to local services, scripted input and null audio, and steps them together. The
 * dependency runs both ways: the services read game time through callbacks into scene_, while the
 * scene is built over services_, whose pointers are filled in only in the constructor's body.
 */
#include "platform/headless/HeadlessHost.h"

#include "platform/headless/EmptyScreenPoint.h"
#include "platform/ui/UiLookup.h"

namespace engine {

namespace {

LocalServices::Choice choiceOf(const HeadlessHost::Setup& setup) {
    return {setup.advertising, setup.store, setup.gameServices};
}

}  // namespace

// scene_ is declared last and so built last; the callbacks handed out before it must not be called
// until it exists.
HeadlessHost::HeadlessHost(const Setup& setup)
    : local_(
          setup.assets, [this] { return scene_.time(); }, choiceOf(setup)),
      application_(&local_.events()),
      clock_(setup.start ? Clock(*setup.start, [this] { return scene_.time(); }) : Clock()),
      scene_(services_) {
    local_.events().setGameTime([this] { return scene_.time(); });
    audio_.setEventLog(&local_.events());
    local_.fillIn(services_);
    services_.clock = &clock_;
    services_.input = &input_;
    services_.audio = &audio_;
    services_.application = &application_;
    scene_.setInputStage([this] { pointer_.sampleInto(input_); });
}

HeadlessHost::~HeadlessHost() = default;

std::optional<std::string> HeadlessHost::claimDataFolder(const std::filesystem::path& folder) {
    if (auto error = local_.claimDataFolder(folder)) return error;
    // Reached only once the folder is claimed, so a failed claim leaves application_ and services_
    // as they were.
    useDataFolder(folder);
    return std::nullopt;
}

Preferences& HeadlessHost::useDataFolder(const std::filesystem::path& folder) {
    application_.setDataFolder(folder);
    Preferences& preferences = local_.useDataFolder(folder);
    services_.preferences = &preferences;
    if (local_.gameServices()) services_.gameServices = local_.gameServices();
    return preferences;
}

void HeadlessHost::addEngineTargets(Automation& automation, Scene& scene) {
    // The targets hold the scene by reference, so it must outlive their use. Each looks its point
    // up when asked, and so follows a scene that changes.
    automation.targets.add("nothing", [&scene] { return EmptyScreenPoint::find(scene); });
    automation.targets.addSource([&scene](std::string_view name) {
        if (!UiLookup::find(scene, name)) return TargetPoint{};
        return TargetPoint{true, UiLookup::screenPointOf(scene, name)};
    });
}

void HeadlessHost::frame(float delta) {
    scene_.frame(delta);
    audio_.update(scene_.deltaTime());
    local_.update();
}

}  // namespace engine
