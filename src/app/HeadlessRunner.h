#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"
#include "app/LogRouting.h"
#include "platform/headless/HeadlessHost.h"

namespace holdfast {

struct Script;

// The game without a window: null audio on game time, a virtual device clock that starts at --now
// and advances with game time, the scripted pointer as the only input, and frames of a fixed
// 1/60 s run as fast as they go.
class HeadlessRunner {
public:
    static constexpr float FrameDelta = engine::HeadlessHost::FrameDelta;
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

    void frame() { host_.frame(); }
    void runFrames(std::int64_t count);
    // Plays the script to its end; "file:line: reason" when a line failed.
    std::optional<std::string> run(const Script& script);

    engine::HeadlessHost& host() { return host_; }
    engine::Scene& scene() { return host_.scene(); }
    engine::Clock& clock() { return host_.clock(); }
    engine::EventLog& events() { return host_.events(); }
    engine::ScriptedPointer& pointer() { return host_.pointer(); }
    engine::Automation& automation() { return host_.automation(); }
    engine::Input& input() { return host_.input(); }

private:
    LaunchOptions options_;
    SceneBuilder build_;
    engine::HeadlessHost host_;
    std::optional<LogRouting> logRouting_;
};

}  // namespace holdfast
