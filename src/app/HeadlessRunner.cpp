#include "app/HeadlessRunner.h"

#include <exception>
#include <system_error>

#include "app/ScriptRunner.h"
#include "app/TerminationSignal.h"
#include "automation/Script.h"
#include "persistence/Params.h"
#include "platform/headless/EmptyScreenPoint.h"
#include "platform/services/GameServicesLocalClient.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/ui/UiLookup.h"

namespace holdfast {

namespace {
constexpr const char* DefaultLanguage = "en";
}  // namespace

DateTime HeadlessRunner::defaultStart() {
    return DateTime::fromCivil(2026, 1, 1, 12, 0, 0, DateTime::Kind::Local);
}

HeadlessRunner::HeadlessRunner(LaunchOptions options, SceneBuilder build)
    : options_(std::move(options)),
      build_(std::move(build)),
      resources_(options_.assets),
      application_(&events_),
      clock_(options_.now.value_or(defaultStart()), [this] { return scene_.time(); }),
      advertising_([this] { return scene_.time(); }, &events_, &automation_.ads),
      store_(&events_, &automation_.store),
      scene_(services_) {
    events_.setGameTime([this] { return scene_.time(); });
    events_.setKeeping(false);
    resources_.keepClipSamplesOnDisk();  // nothing is heard: lengths are all the clips need
    audio_.setEventLog(&events_);
    application_.setVersion(HOLDFAST_VERSION);
    application_.setSystemLanguage(options_.systemLanguage.value_or(DefaultLanguage));
    automation_.ads.set(options_.ads);
    automation_.store.set(options_.store);
    if (options_.screenSize) input_.setScreenSize(glm::vec2(*options_.screenSize));
    services_.clock = &clock_;
    services_.input = &input_;
    services_.events = &events_;
    services_.resources = &resources_;
    services_.audio = &audio_;
    services_.application = &application_;
    services_.automation = &automation_;
    services_.advertising = &advertising_;
    services_.store = &store_;
    scene_.setInputStage([this] { pointer_.sampleInto(input_); });
}

HeadlessRunner::~HeadlessRunner() {
    // Leaving waits for the saves in flight, while the event log and preferences they report to live.
    Params::putSavesAtRest();
    Params::useBackgroundSaves(false);
}

std::optional<std::string> HeadlessRunner::boot() {
    // Without an event log, debug lines stay where they were (stderr in the executable).
    if (options_.events) {
        if (!events_.open(options_.events->string()))
            return "cannot write the event log '" + options_.events->string() + "'";
        logRouting_.emplace(events_);
    }

    if (options_.dataDir) {
        const std::filesystem::path& dataDir = *options_.dataDir;
        std::error_code error;
        std::filesystem::create_directories(dataDir, error);
        if (!std::filesystem::is_directory(dataDir, error))
            return "cannot use the data folder '" + dataDir.string() + "'";
        std::string busy;
        folderLock_ = engine::DataFolderLock::acquire(dataDir, busy);
        if (!folderLock_) return busy;
        application_.setDataFolder(dataDir);
        preferences_ = std::make_unique<engine::Preferences>(dataDir / "prefs.json", &events_);
        services_.preferences = preferences_.get();
    }

    gameServices_ = std::make_unique<engine::GameServicesLocalClient>(application_.dataFolder());
    services_.gameServices = gameServices_.get();
    if (options_.seed) engine::Random::setProcessSeed(*options_.seed);

    registerEngineTargets();
    Params::useBackgroundSaves(true);
    try {
        if (build_) build_(scene_);
    } catch (const std::exception& fault) {
        return std::string("the game scene could not be built: ") + fault.what();
    }
    scene_.begin();
    return std::nullopt;
}

void HeadlessRunner::registerEngineTargets() {
    automation_.targets.add("nothing", [this] { return engine::EmptyScreenPoint::find(scene_); });
    automation_.targets.addSource([this](std::string_view name) {
        if (!engine::UiLookup::find(scene_, name)) return engine::TargetPoint{};
        return engine::TargetPoint{true, engine::UiLookup::screenPointOf(scene_, name)};
    });
}

void HeadlessRunner::frame() {
    scene_.frame(FrameDelta);
    audio_.update(scene_.deltaTime());
    advertising_.update();
    store_.update();
}

void HeadlessRunner::runFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !TerminationSignal::requested(); ++i) frame();
}

std::optional<std::string> HeadlessRunner::run(const Script& script) {
    ScriptRunner runner(script, scene_, pointer_);
    while (!TerminationSignal::requested() && runner.nextFrame()) frame();
    return runner.failure();
}

}  // namespace holdfast
