// Frames that save the profile, on the whole game scene headless with a real data folder: no frame
// may take over 16.7 ms (one frame at 60 fps) while the profile is written, synced, hashed and its
// digest recorded. Two kinds of frame: a save inside a menu frame, and the carousel's step to the
// next world, which shows that world and saves. Each as the game does it (`writer:1`: the frame
// hands the record to the writer thread) and as it was done before (`writer:0`: written and synced
// on the frame), on a quiet disk (`hog:0`) and beside a process that writes and syncs a large file
// over and over (`hog:1`). Counters: the slowest frame, which one it was (from 0), how many frames
// went over 16.7 ms, and for the writer the saves it wrote and the ones coalesced into newer ones.
// What the slowest frame did with its time: the processor time of the main thread in it, and how
// often the thread gave way in it, by waiting (`slowestFrameWaits`: a lock, the disk) or taken off
// the processor by the system (`slowestFramePreempted`: other programs on a loaded machine).
// `BM_MenuFrame` is the same menu frame without a save, for comparison on the same machine.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "DiskHog.h"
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
#include "ui/Menu.h"

namespace {

using holdfast::HeadlessRunner;
using Clock = std::chrono::steady_clock;

constexpr double FrameBudgetSeconds = 1.0 / 60.0;

// The main thread's processor time and context switches so far.
struct ThreadUse {
    double processorSeconds = 0.0;
    long waits = 0;
    long preempted = 0;

    static ThreadUse now() {
        timespec cpu{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        return {static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9, usage.ru_nvcsw,
                usage.ru_nivcsw};
    }
};

void resetStatics() {
    holdfast::GameHost::resetStatics();
}

// A booted game in the main menu, every world owned so that the carousel shows each in turn.
class BootedGame {
public:
    explicit BootedGame(bool writerThread)
        : folder_(std::filesystem::temp_directory_path() / "holdfast-save-bench") {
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
        holdfast::Params::finishSaves();
        if (!writerThread) holdfast::Params::useBackgroundSaves(false);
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
    std::optional<DiskHog> hog;
    if (state.range(1) != 0) hog.emplace();
    BootedGame game(state.range(0) != 0);
    const std::uint64_t requestsBefore = holdfast::Params::lastSaveRequest();
    double slowest = 0.0;
    std::int64_t over = 0;
    std::int64_t frame = 0;
    std::int64_t slowestFrame = 0;
    ThreadUse slowestUse;
    for (auto _ : state) {
        const ThreadUse before = ThreadUse::now();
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
            const ThreadUse after = ThreadUse::now();
            slowest = seconds;
            slowestFrame = frame;
            slowestUse = {after.processorSeconds - before.processorSeconds, after.waits - before.waits,
                          after.preempted - before.preempted};
        }
        if (seconds > FrameBudgetSeconds) ++over;
        ++frame;
    }
    state.counters["slowestFrameMs"] = slowest * 1000.0;
    state.counters["slowestFrame"] = static_cast<double>(slowestFrame);
    state.counters["framesOver16.7ms"] = static_cast<double>(over);
    state.counters["slowestFrameCpuMs"] = slowestUse.processorSeconds * 1000.0;
    state.counters["slowestFrameWaits"] = static_cast<double>(slowestUse.waits);
    state.counters["slowestFramePreempted"] = static_cast<double>(slowestUse.preempted);
    const std::uint64_t requests = holdfast::Params::lastSaveRequest() - requestsBefore;
    const std::uint64_t coalesced = holdfast::Params::coalescedSaves();
    holdfast::Params::finishSaves();
    state.counters["savesWritten"] = static_cast<double>(requests - coalesced);
    state.counters["savesCoalesced"] = static_cast<double>(coalesced);
    engine::Log::setSink(quiet);
}

void writerAndDisk(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"writer", "hog"});
    for (const int hog : {0, 1})
        for (const int writer : {0, 1}) bench->Args({writer, hog});
}

void BM_MenuFrame(benchmark::State& state) {
    timeFrames(state, [] {});
}
BENCHMARK(BM_MenuFrame)
    ->Args({1, 0})
    ->Args({1, 1})
    ->ArgNames({"writer", "hog"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_MenuFrameWithSave(benchmark::State& state) {
    // A record that differs each time: one already stored is not written again.
    timeFrames(state, [] {
        ++holdfast::Params::profile.Money;
        holdfast::Params::SaveProfile();
    });
}
BENCHMARK(BM_MenuFrameWithSave)
    ->Apply(writerAndDisk)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_CarouselStepFrame(benchmark::State& state) {
    // By name, as the carousel's button calls it.
    timeFrames(state, [] { holdfast::Menu::Instance->call("NextTheme"); });
}
BENCHMARK(BM_CarouselStepFrame)
    ->Apply(writerAndDisk)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
