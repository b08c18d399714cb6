#include "app/WindowSession.h"

#include <iostream>
#include <system_error>

#include "app/HeadlessRunner.h"
#include "app/PageSnapshot.h"
#include "app/TerminationSignal.h"
#include "audio/Sound.h"
#include "automation/ScreenLayout.h"
#include "automation/Script.h"
#include "autoplay/Autoplay.h"
#include "content/GameHost.h"
#include "content/GameScene.h"
#include "platform/audio/AudioBackend.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/services/GameServicesLocalClient.h"
#include "platform/system/Application.h"
#include "platform/system/Random.h"

#if HOLDFAST_WINDOW
#include "platform/sdl/AudioBackendFactory.h"
#include "platform/sdl/SdlApplication.h"
#include "platform/sdl/WindowOptions.h"
#endif

namespace holdfast {

WindowSession::WindowSession(const LaunchOptions& options, const Script* script)
    : options_(options), script_(script), resources_(options.assets) {
    // The mixer reads the effects whole and streams the music from the files as it plays.
    resources_.keepClipSamplesOnDisk();
    automation_.ads.set(options_.ads);
    automation_.store.set(options_.store);
    events_.setKeeping(false);
}

WindowSession::~WindowSession() = default;

std::optional<std::string> WindowSession::open() {
    if (options_.dataDir) {
        dataFolder_ = *options_.dataDir;
    } else {
#if HOLDFAST_WINDOW
        const engine::WindowOptions device;
        dataFolder_ = engine::SdlApplication::prefFolder(device.organisation, device.applicationName);
#endif
        // Progress written into whatever folder the game was started from would be lost to the player.
        if (dataFolder_.empty())
            return "the system gives no per-user data folder (is HOME set?); give one with --data-dir DIR";
    }
    std::error_code error;
    std::filesystem::create_directories(dataFolder_, error);
    if (!std::filesystem::is_directory(dataFolder_, error))
        return "cannot use the data folder '" + dataFolder_.string() + "'";
    std::string busy;
    folderLock_ = engine::DataFolderLock::acquire(dataFolder_, busy);
    if (!folderLock_) return busy;
    if (options_.events) {
        if (!events_.open(options_.events->string()))
            return "cannot write the event log '" + options_.events->string() + "'";
        logRouting_.emplace(events_);
    }
    if (options_.seed) engine::Random::setProcessSeed(*options_.seed);
    return std::nullopt;
}

void WindowSession::preload(engine::AudioBackend& audio) {
#if HOLDFAST_WINDOW
    engine::preloadClips(audio, resources_, {Sound::SoundFolder, Sound::MusicFolder});
#endif
    audio.setEventLog(&events_);
}

void WindowSession::build(engine::Scene& scene, engine::Services& services) {
    scene_ = &scene;
    events_.setGameTime([&scene] { return scene.time(); });
    services.events = &events_;
    services.resources = &resources_;
    services.automation = &automation_;
    useGameTimeClock(scene, services);
    GameHost::introduce(services);
    engine::Application& application = *services.application;
    application.setEventLog(&events_);
    preferences_ = std::make_unique<engine::Preferences>(application.dataFolder() / "prefs.json", &events_);
    services.preferences = preferences_.get();
    advertising_ = std::make_unique<engine::LocalAdvertisingClient>([&scene] { return scene.time(); },
                                                                    &events_, &automation_.ads);
    services.advertising = advertising_.get();
    store_ = std::make_unique<engine::LocalStoreClient>(&events_, &automation_.store);
    services.store = store_.get();
    gameServices_ = std::make_unique<engine::GameServicesLocalClient>(application.dataFolder());
    services.gameServices = gameServices_.get();
    engine::HeadlessHost::addEngineTargets(automation_, scene);
    GameHost::saveInBackground();
    automation_.snapshot.add(ScreenLayout::Section, [&scene] { return ScreenLayout::of(scene); });
    GameScene::build(scene);
    if (script_) runner_.emplace(*script_, scene, pointer_);
    PageSnapshot::show(&scene);
}

// A script reads the device clock in game time, as headless, so that its expectations hold however
// fast the machine draws; so does a window started at a set time.
void WindowSession::suspend() {
    GameHost::putSavesAtRest();
}

void WindowSession::closeForExit() {
    gameServices_.reset();
    if (preferences_) preferences_->Flush();
}

void WindowSession::useGameTimeClock(engine::Scene& scene, engine::Services& services) {
    if (!script_ && !options_.now) return;
    gameTimeClock_.emplace(options_.now.value_or(HeadlessRunner::defaultStart()),
                           [&scene] { return scene.time(); });
    services.clock = &*gameTimeClock_;
}

bool WindowSession::beforeFrame() {
    if (TerminationSignal::requested()) return false;
    if (advertising_) advertising_->update();
    if (store_) store_->update();
    if (options_.autoplay && scene_) {
        if (!bot_) {
            bot_ = std::make_unique<Autoplay>(*scene_, pointer_, Autoplay::seedFor(options_.seed));
            bot_->onRunFinished = [this](const Autoplay::FinishedRun& run) {
                std::cout << AutoplayReport::runLine(bot_->report().runs(), run.world, run.score, run.coins,
                                                     run.seconds, run.retried);
            };
        }
        if (options_.runs && bot_->report().runs() >= *options_.runs) return false;
        bot_->beforeFrame();
    }
    return !runner_ || runner_->nextFrame();
}

const AutoplayReport* WindowSession::autoplayReport() const {
    return bot_ ? &bot_->report() : nullptr;
}

void WindowSession::samplePointer(engine::Input& input) {
    pointer_.sampleInto(input);
}

std::optional<std::string> WindowSession::scriptFailure() const {
    return runner_ ? runner_->failure() : std::nullopt;
}

}  // namespace holdfast
