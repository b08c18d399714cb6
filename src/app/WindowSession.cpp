#include "app/WindowSession.h"

#include "audio/Sound.h"
#include "content/GameScene.h"
#include "platform/Application.h"
#include "platform/AudioBackend.h"
#include "platform/GameServicesLocalClient.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Services.h"

#if HOLDFAST_WINDOW
#include "platform/sdl/AudioBackendFactory.h"
#endif

namespace holdfast {

WindowSession::WindowSession(const LaunchOptions& options) : options_(options), resources_(options.assets) {
    automation_.ads.set(options_.ads);
    events_.setKeeping(false);
}

WindowSession::~WindowSession() = default;

std::optional<std::string> WindowSession::open() {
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
    engine::Application& application = *services.application;
    application.setVersion(HOLDFAST_VERSION);
    application.setEventLog(&events_);
    preferences_ = std::make_unique<engine::Preferences>(application.dataFolder() / "prefs.json", &events_);
    services.preferences = preferences_.get();
    advertising_ = std::make_unique<engine::LocalAdvertisingClient>([&scene] { return scene.time(); }, &events_,
                                                                    &automation_.ads);
    services.advertising = advertising_.get();
    gameServices_ = std::make_unique<engine::GameServicesLocalClient>(application.dataFolder());
    services.gameServices = gameServices_.get();
    GameScene::build(scene);
}

void WindowSession::beforeFrame() {
    if (advertising_) advertising_->update();
}

}  // namespace holdfast
