#include "platform/headless/HeadlessHost.h"

#include <system_error>

#include "platform/headless/EmptyScreenPoint.h"
#include "platform/services/GameServicesLocalClient.h"
#include "platform/ui/UiLookup.h"

namespace engine {

HeadlessHost::HeadlessHost(const Setup& setup)
    : resources_(setup.assets),
      application_(&events_),
      clock_(setup.start, [this] { return scene_.time(); }),
      scene_(services_) {
    events_.setGameTime([this] { return scene_.time(); });
    audio_.setEventLog(&events_);
    services_.clock = &clock_;
    services_.input = &input_;
    services_.events = &events_;
    services_.resources = &resources_;
    services_.audio = &audio_;
    services_.application = &application_;
    services_.automation = &automation_;
    if (setup.advertising) {
        advertising_.emplace([this] { return scene_.time(); }, &events_, &automation_.ads);
        services_.advertising = &*advertising_;
    }
    if (setup.store) {
        store_.emplace(&events_, &automation_.store);
        services_.store = &*store_;
    }
    if (setup.gameServices) startGameServices();
    scene_.setInputStage([this] { pointer_.sampleInto(input_); });
}

HeadlessHost::~HeadlessHost() = default;

std::optional<std::string> HeadlessHost::claimDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        return "cannot use the data folder '" + folder.string() + "'";
    std::string busy;
    folderLock_ = DataFolderLock::acquire(folder, busy);
    if (!folderLock_) return busy;
    useDataFolder(folder);
    return std::nullopt;
}

Preferences& HeadlessHost::useDataFolder(const std::filesystem::path& folder) {
    application_.setDataFolder(folder);
    preferences_ = std::make_unique<Preferences>(folder / "prefs.json", &events_);
    services_.preferences = preferences_.get();
    if (gameServices_) startGameServices();
    return *preferences_;
}

void HeadlessHost::startGameServices() {
    gameServices_ = std::make_unique<GameServicesLocalClient>(application_.dataFolder());
    services_.gameServices = gameServices_.get();
}

void HeadlessHost::addEngineTargets(Automation& automation, Scene& scene) {
    automation.targets.add("nothing", [&scene] { return EmptyScreenPoint::find(scene); });
    automation.targets.addSource([&scene](std::string_view name) {
        if (!UiLookup::find(scene, name)) return TargetPoint{};
        return TargetPoint{true, UiLookup::screenPointOf(scene, name)};
    });
}

void HeadlessHost::frame(float delta) {
    scene_.frame(delta);
    audio_.update(scene_.deltaTime());
    if (advertising_) advertising_->update();
    if (store_) store_->update();
}

}  // namespace engine
