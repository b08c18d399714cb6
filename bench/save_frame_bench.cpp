// Frames that save the profile, on the whole game scene headless with a real data folder: no frame
// may take over 16.7 ms (one frame at 60 fps) while the profile is written, synced, hashed and its
// digest flushed to the preferences. Two kinds of frame: the save alone inside a menu frame, and
// the carousel's step to the next world, which shows that world and saves. Counters: the slowest
// frame, which one it was (from 0) and how many frames went over 16.7 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/HeadlessRunner.h"
#include "audio/Sound.h"
#include "content/GameScene.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/Log.h"
#include "playfield/Generation.h"
#include "services/PlayGamesScript.h"
#include "ui/Menu.h"

namespace {

using holdfast::HeadlessRunner;
using Clock = std::chrono::steady_clock;

constexpr double FrameBudgetSeconds = 1.0 / 60.0;

void resetStatics() {
    holdfast::GameScene::resetStatics();
}

// A booted game in the main menu, every world owned so that the carousel shows each in turn.
class BootedGame {
public:
    BootedGame() : folder_(std::filesystem::temp_directory_path() / "holdfast-save-bench") {
        std::filesystem::remove_all(folder_);
        resetStatics();
        holdfast::Profile& profile = holdfast::Params::profile;
        profile.first = false;
        profile.hasAcceptedPrivacyPolicy = true;
        profile.hasTheme({true, true, true, true, true});
        holdfast::LaunchOptions options;
        options.headless = true;
        options.assets = HOLDFAST_ASSET_DIR;
        options.dataDir = folder_;
        options.seed = 1;
        runner_ = std::make_unique<HeadlessRunner>(options, holdfast::GameScene::build);
        if (const auto error = runner_->boot()) throw std::runtime_error(*error);
        runner_->runFrames(120);
        if (holdfast::Menu::Instance == nullptr) throw std::runtime_error("no menu in the game scene");
    }
    ~BootedGame() {
        runner_.reset();
        resetStatics();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void frame() { runner_->frame(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<HeadlessRunner> runner_;
};

// Times each iteration's frame (the work first, then the scene's frame) and keeps the slowest.
template <class Work>
void timeFrames(benchmark::State& state, Work&& work) {
    const auto quiet = engine::Log::setSink([](std::string_view) {});
    BootedGame game;
    double slowest = 0.0;
    std::int64_t over = 0;
    std::int64_t frame = 0;
    std::int64_t slowestFrame = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        try {
            work();
        } catch (const std::exception& fault) {
            state.SkipWithError(fault.what());
            break;
        }
        game.frame();
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(seconds);
        if (seconds > slowest) {
            slowest = seconds;
            slowestFrame = frame;
        }
        if (seconds > FrameBudgetSeconds) ++over;
        ++frame;
    }
    state.counters["slowestFrameMs"] = slowest * 1000.0;
    state.counters["slowestFrame"] = static_cast<double>(slowestFrame);
    state.counters["framesOver16.7ms"] = static_cast<double>(over);
    engine::Log::setSink(quiet);
}

void BM_MenuFrameWithSave(benchmark::State& state) {
    timeFrames(state, [] { holdfast::Params::SaveProfile(); });
}
BENCHMARK(BM_MenuFrameWithSave)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CarouselStepFrame(benchmark::State& state) {
    // By name, as the carousel's button calls it.
    timeFrames(state, [] { holdfast::Menu::Instance->call("NextTheme"); });
}
BENCHMARK(BM_CarouselStepFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
