#pragma once

#include <memory>
#include <optional>

#include "app/LaunchOptions.h"
#include "app/LogRouting.h"
#include "platform/Automation.h"
#include "platform/EventLog.h"
#include "platform/GameServicesClient.h"
#include "platform/LocalAdvertisingClient.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"

namespace engine {
class AudioBackend;
class Scene;
struct Services;
}  // namespace engine

namespace holdfast {

// What the game owns in a window beside what the window backend supplies (clock, input, screen,
// audio device): the event log, the assets, the preferences and the local advertising client.
class WindowSession {
public:
    explicit WindowSession(const LaunchOptions& options);
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;
    ~WindowSession();

    // Opens the event log if one was asked for; why not, when it cannot be written.
    std::optional<std::string> open();
    // Decodes every clip once and hands them to the mixer before the scene asks for any.
    void preload(engine::AudioBackend& audio);
    // Fills in the services the window backend left to the game and builds the game scene.
    void build(engine::Scene& scene, engine::Services& services);
    // Once a frame, before the scene's frame.
    void beforeFrame();

private:
    const LaunchOptions& options_;
    engine::Scene* scene_ = nullptr;
    engine::EventLog events_;
    std::optional<LogRouting> logRouting_;
    engine::Resources resources_;
    engine::Automation automation_;
    std::unique_ptr<engine::Preferences> preferences_;
    std::unique_ptr<engine::LocalAdvertisingClient> advertising_;
    std::unique_ptr<engine::GameServicesClient> gameServices_;  // its store lives in the data folder
};

}  // namespace holdfast
