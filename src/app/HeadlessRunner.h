#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"
#include "app/LogRouting.h"
#include "platform/automation/Automation.h"
#include "platform/headless/NullAudioBackend.h"
#include "platform/headless/ScriptedPointer.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/LocalAdvertisingClient.h"
#include "platform/services/LocalStoreClient.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/system/DataFolderLock.h"
#include "platform/system/EventLog.h"
#include "platform/system/Preferences.h"
#include "platform/system/Resources.h"

namespace holdfast {

struct Script;

// The game without a window: null audio on game time, a virtual device clock that starts at --now
// and advances with game time, the scripted pointer as the only input, and frames of a fixed
// 1/60 s run as fast as they go.
class HeadlessRunner {
public:
    static constexpr float FrameDelta = 1.0f / 60.0f;
    // The device clock's start when --now is not given.
    static DateTime defaultStart();

    // Builds the game's objects into the scene before it begins.
    using SceneBuilder = std::function<void(engine::Scene&)>;

    explicit HeadlessRunner(LaunchOptions options, SceneBuilder build);
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;
    ~HeadlessRunner();

    // Opens the event log and the data folder with its preferences (none without --data-dir), seeds
    // the random generators, builds the scene and begins it; why not, when a file cannot be opened
    // or building the scene threw.
    std::optional<std::string> boot();

    void frame();
    void runFrames(std::int64_t count);
    // Plays the script to its end; "file:line: reason" when a line failed.
    std::optional<std::string> run(const Script& script);

    engine::Scene& scene() { return scene_; }
    engine::Clock& clock() { return clock_; }
    engine::EventLog& events() { return events_; }
    engine::ScriptedPointer& pointer() { return pointer_; }
    engine::Automation& automation() { return automation_; }
    engine::Input& input() { return input_; }

private:
    void registerEngineTargets();

    LaunchOptions options_;
    SceneBuilder build_;
    // First: the data folder stays this process's until everything that writes to it is gone.
    std::unique_ptr<engine::DataFolderLock> folderLock_;
    engine::Services services_;
    engine::EventLog events_;
    std::optional<LogRouting> logRouting_;
    engine::Input input_;
    engine::ScriptedPointer pointer_;
    engine::NullAudioBackend audio_;
    engine::Resources resources_;
    engine::Application application_;
    engine::Automation automation_;
    engine::Clock clock_;
    engine::LocalAdvertisingClient advertising_;
    engine::LocalStoreClient store_;
    std::unique_ptr<engine::Preferences> preferences_;
    std::unique_ptr<engine::GameServicesClient> gameServices_;  // its store lives in the data folder
    engine::Scene scene_;  // last: it goes first, while every service it uses still exists
};

}  // namespace holdfast
