#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "automation/Script.h"

namespace engine {
class Scene;
class ScriptedPointer;
}  // namespace engine

namespace holdfast {

// Plays a script against a running scene, frame by frame: the host asks before each frame whether
// one is due, runs it, and asks again. Lines that take no game time (clock, ads, store, dump, expect) run
// between frames; each pointer change gets a frame of its own, so the game sees a press and its
// release in different frames.
class ScriptRunner {
public:
    // Seconds by which `wait` may fall short of its span, absorbing the rounding of frame deltas.
    static constexpr double WaitTolerance = 1e-6;

    // The script, scene and pointer must outlive the runner. The pointer is what the scene's input
    // stage samples.
    ScriptRunner(const Script& script, engine::Scene& scene, engine::ScriptedPointer& pointer);

    // Runs the lines due before the next frame; true when the host must run a frame now, false when
    // the script is over or a line failed.
    bool nextFrame();

    bool failed() const { return failure_.has_value(); }
    // "file:line: reason" of the line that failed.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    // Starts one line: what it needs of the coming frames; the reason when it cannot run.
    std::optional<std::string> start(const ScriptCommand& command);
    std::optional<std::string> run(const script::WaitSeconds& wait);
    std::optional<std::string> run(const script::WaitFrames& frames);
    std::optional<std::string> run(const script::Down& down);
    std::optional<std::string> run(const script::Move& move);
    std::optional<std::string> run(const script::Follow& follow);
    std::optional<std::string> run(const script::Up& up);
    std::optional<std::string> run(const script::Click& click);
    std::optional<std::string> run(const script::ClockAdvance& advance);
    std::optional<std::string> run(const script::ClockSet& set);
    std::optional<std::string> run(const script::Ads& ads);
    std::optional<std::string> run(const script::Store& store);
    std::optional<std::string> run(const script::Dump& dump);
    std::optional<std::string> run(const script::Shot& shot);
    std::optional<std::string> run(const script::Expect& expect);
    // Queues a release first when the pointer is held, so the next press is a press.
    void releaseIfHeld();
    // The state an expect line looks at: the section its path starts in, taken once for lines of
    // expectations in a row, which look at the same frame.
    const nlohmann::json& snapshot(const std::string& section);

    const Script& script_;
    engine::Scene& scene_;
    // The sections taken of frame snapshotFrame_, while only expect lines ran.
    std::optional<nlohmann::json> snapshot_;
    std::int64_t snapshotFrame_ = 0;
    engine::ScriptedPointer& pointer_;
    std::size_t next_ = 0;
    std::deque<std::function<void()>> pointerFrames_;  // one pointer change per coming frame
    std::int64_t framesLeft_ = 0;
    std::optional<double> waitUntil_;
    bool pointerHeldAfterQueue_ = false;
    std::optional<std::string> failure_;
};

}  // namespace holdfast
