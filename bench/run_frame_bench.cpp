// The game logic during a Valley run on the real game scene, headless: a finger follows the
// current block and lifts while the hazard's blade passes, as a careful player's would. Two
// figures: the logic's cost per frame (budget 25 µs on average: 2 % of a 1.25 ms frame at 800 fps)
// and the headless simulation speed in game seconds per real second (budget 1,000×).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "app/HeadlessRunner.h"
#include "audio/Sound.h"
#include "content/GameHost.h"
#include "content/GameScene.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/system/Log.h"
#include "playfield/Generation.h"
#include "services/PlayGamesScript.h"

namespace {

using holdfast::HeadlessRunner;

// The blade is dodged while it is this close to the finger across the screen (pixels).
constexpr float DodgeDistance = 300.0f;
// Half a second of frames: enough for the shown world to load, and for a press to start the run.
constexpr int LoadFrames = 30;

// One booted game scene with a returning player's run under way in Valley.
class RunSession {
public:
    explicit RunSession(std::uint64_t seed) {
        holdfast::GameHost::resetStatics();
        holdfast::Profile& profile = holdfast::Params::profile;
        profile.first = false;
        profile.hasAcceptedPrivacyPolicy = true;
        holdfast::LaunchOptions options;
        options.headless = true;
        options.assets = HOLDFAST_ASSET_DIR;
        options.seed = seed;
        runner_ = std::make_unique<HeadlessRunner>(options, holdfast::GameScene::build);
        if (const auto error = runner_->boot()) throw std::runtime_error(*error);
        // The shown world takes a few frames to load before its start block can be pressed.
        runner_->runFrames(LoadFrames);
        if (const auto start = locate("start-block")) runner_->pointer().press(*start);
        for (int i = 0; i < LoadFrames && !running(); ++i) runner_->frame();
        // Without a run the loop below would boot a new session for every frame it times.
        if (!running()) throw std::runtime_error("the run did not start on the start block");
    }
    ~RunSession() {
        runner_.reset();
        holdfast::GameHost::resetStatics();
    }

    bool running() const { return holdfast::MotorGame::Instance && holdfast::MotorGame::Instance->started; }

    // Where the finger goes before the next frame.
    void steer() {
        const auto blade = locate("weapon");
        const auto block = locate("block");
        const glm::vec2 finger = block.value_or(runner_->pointer().position());
        if (blade && std::abs(blade->x - finger.x) < DodgeDistance)
            runner_->pointer().release();
        else if (block)
            runner_->pointer().press(*block);
    }
    void frame() { runner_->frame(); }

private:
    std::optional<glm::vec2> locate(const char* target) const {
        return runner_->automation().targets.locate(target).point;
    }

    std::unique_ptr<HeadlessRunner> runner_;
};

class QuietLog {
public:
    QuietLog() : previous_(engine::Log::setSink([](std::string_view) {})) {}
    ~QuietLog() { engine::Log::setSink(previous_); }

private:
    engine::Log::Sink previous_;
};

// Time of the frame alone (input stage, fixed steps, updates, calls, routines, animation, audio).
void BM_RunFrameLogic(benchmark::State& state) {
    const QuietLog quiet;
    std::uint64_t seed = 1;
    auto session = std::make_unique<RunSession>(seed);
    std::int64_t restarts = 0;
    for (auto _ : state) {
        if (!session->running()) {
            session = std::make_unique<RunSession>(++seed);
            ++restarts;
        }
        session->steer();
        const auto begin = std::chrono::steady_clock::now();
        session->frame();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.counters["runsEnded"] = static_cast<double>(restarts);
}
BENCHMARK(BM_RunFrameLogic)->UseManualTime()->MinTime(3.0)->Unit(benchmark::kMicrosecond);

// The whole headless loop, finger included: game seconds simulated per real second.
void BM_HeadlessRunSimulation(benchmark::State& state) {
    const QuietLog quiet;
    std::uint64_t seed = 100;
    auto session = std::make_unique<RunSession>(seed);
    for (auto _ : state) {
        if (!session->running()) {
            state.PauseTiming();
            session = std::make_unique<RunSession>(++seed);
            state.ResumeTiming();
        }
        session->steer();
        session->frame();
    }
    state.counters["xRealTime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * HeadlessRunner::FrameDelta, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRunSimulation)->MinTime(3.0)->Unit(benchmark::kMicrosecond);

}  // namespace
