/*
 * Ties a windowed run of the game to services that live in this process: data folder, event log,
 * clips and automation. open() settles the folder and the log, preload() hands the clips to the
 * mixer, and build() fills in the services and creates the game scene. From then on beforeFrame()
 * decides whether another frame runs and lets the bot or the script act. Both steer the one shared
 * pointer, which samplePointer() copies into the frame's input.
 */
#include "app/WindowSession.h"

#include <iostream>
#include <system_error>

#include "app/BrowserPage.h"
#include "app/HeadlessRunner.h"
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
#include "platform/system/Application.h"
#include "platform/system/Random.h"

#if HOLDFAST_WINDOW
#include "platform/sdl/AudioBackendFactory.h"
#include "platform/sdl/SdlApplication.h"
#include "platform/sdl/WindowOptions.h"
#endif

namespace holdfast {

// Keeps a reference to the options, so they must outlive the session. The time callback looks at
// scene_ when it is called, and gives 0.0 until build() has set it.
WindowSession::WindowSession(const LaunchOptions& options, const Script* script)
    : options_(options),
      script_(script),
      local_(options.assets, [this] { return scene_ ? scene_->time() : 0.0; }, {}) {
    // The mixer reads the effects whole and streams the music from the files as it plays.
    local_.resources().keepClipSamplesOnDisk();
    local_.automation().ads.set(options_.ads);
    local_.automation().store.set(options_.store);
    local_.events().setKeeping(false);
}

WindowSession::~WindowSession() = default;

// Stops at the first step that fails and returns its reason; an empty result means success. The
// folder is claimed before the event log is opened.
std::optional<std::string> WindowSession::open() {
    if (options_.dataDir) {
        dataFolder_ = *options_.dataDir;
    } else {
#if HOLDFAST_WINDOW
        // Default options serve here just for the two names that make up the per-user path. In a
        // build without a window backend the folder stays empty unless --data-dir gives one, and
        // the check below then refuses to start.
        const engine::WindowOptions device;
        dataFolder_ = engine::SdlApplication::prefFolder(device.organisation, device.applicationName);
#endif
        // Progress written into whatever folder the game was started from would be lost to the player.
        if (dataFolder_.empty())
            return "the system gives no per-user data folder (is HOME set?); give one with --data-dir DIR";
    }
    if (auto error = local_.claimDataFolder(dataFolder_)) return error;
    engine::EventLog& events = local_.events();
    if (options_.events) {
        if (!events.open(options_.events->string()))
            return "cannot write the event log '" + options_.events->string() + "'";
        logRouting_.emplace(events);
    }
    if (options_.seed) engine::Random::setProcessSeed(*options_.seed);
    return std::nullopt;
}

void WindowSession::preload(engine::AudioBackend& audio) {
#if HOLDFAST_WINDOW
    engine::preloadClips(audio, local_.resources(), {Sound::SoundFolder, Sound::MusicFolder});
#endif
    audio.setEventLog(&local_.events());
}

// GameScene::build() comes after the clock, data folder and services are in place, so the objects
// it creates find them ready. The script runner follows, because it works on the finished scene.
void WindowSession::build(engine::Scene& scene, engine::Services& services) {
    scene_ = &scene;
    local_.events().setGameTime([&scene] { return scene.time(); });
    useGameTimeClock(scene, services);
    GameHost::introduce(services);
    engine::Application& application = *services.application;
    application.setEventLog(&local_.events());
    local_.useDataFolder(application.dataFolder());
    local_.fillIn(services);
    engine::Automation& automation = local_.automation();
    engine::HeadlessHost::addEngineTargets(automation, scene);
    GameHost::saveInBackground();
    BrowserPage::keepSaves();
    automation.snapshot.add(ScreenLayout::Section, [&scene] { return ScreenLayout::of(scene); });
    GameScene::build(scene);
    if (script_) runner_.emplace(*script_, scene, pointer_);
    BrowserPage::show(&scene);
}

// A script reads the device clock in game time, as headless, so that its expectations hold however
// fast the machine draws; so does a window started at a set time.
void WindowSession::suspend() {
    GameHost::putSavesAtRest();
}

void WindowSession::closeForExit() {
    local_.closeForExit();
}

// With neither a script nor --now, the clock already in the services stays. Otherwise
// services.clock points into this session, which must therefore outlive its use. A script without
// --now starts at the headless default time.
void WindowSession::useGameTimeClock(engine::Scene& scene, engine::Services& services) {
    if (!script_ && !options_.now) return;
    gameTimeClock_.emplace(options_.now.value_or(HeadlessRunner::defaultStart()),
                           [&scene] { return scene.time(); });
    services.clock = &*gameTimeClock_;
}

// A termination request wins over everything else. Without a script the answer is true unless that
// request or the --runs limit ends the game.
bool WindowSession::beforeFrame() {
    if (TerminationSignal::requested()) return false;
    local_.update();
    if (options_.autoplay && scene_) {
        if (!bot_) {
            bot_ = std::make_unique<Autoplay>(*scene_, pointer_, Autoplay::seedFor(options_.seed));
            bot_->onRunFinished = [this](const Autoplay::FinishedRun& run) {
                std::cout << AutoplayReport::runLine(bot_->report().runs(), run.world, run.score, run.coins,
                                                     run.seconds, run.retried);
            };
        }
        // Checked before the bot acts, so no further run is played: with --runs 3, the first call
        // that finds three runs in the report returns false.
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

// Empty both when there is no script and when no line has failed.
std::optional<std::string> WindowSession::scriptFailure() const {
    return runner_ ? runner_->failure() : std::nullopt;
}

}  // namespace holdfast
