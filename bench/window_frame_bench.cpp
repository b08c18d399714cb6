// The whole game in a window at 540 × 960 on SDL's off-screen driver: the real game scene and a
// returning player, played by the autoplay bot from the main screen. Shown: one frame during a run
// (input, logic, world, interface, swap, finished on the GPU before the clock stops; budget 8 ms on
// two cores of the software rasteriser: taskset -c 0,1 with LP_NUM_THREADS=2), every frame while the
// bot plays (runs, game-over screens, the main screen, the shop), and the boot from nothing to the
// first frame with every clip loaded and the mixer open (budget 300 ms; the process at most 150 MB at
// its peak, counter peakRssMB).

#include <benchmark/benchmark.h>

#if HOLDFAST_WINDOW
#include <epoxy/gl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "app/LaunchOptions.h"
#include "app/WindowSession.h"
#include "content/GameHost.h"
#include "content/GameScene.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/audio/AudioBackend.h"
#include "platform/gles/GlRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/AudioBackendFactory.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/system/Log.h"

namespace {

constexpr float FrameDelta = 1.0f / 60.0f;
// Frames played between two runs before the bot is taken to be stuck (a minute of game time).
constexpr int MostFramesBetweenRuns = 3600;

// User and system time of every thread of the process so far.
double processCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Milliseconds since the last lap.
class Stopwatch {
public:
    double lap() {
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
        return elapsed;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// A data folder of its own for each game, removed with it.
class DataFolder {
public:
    explicit DataFolder(const std::string& purpose)
        : path_(std::filesystem::temp_directory_path() /
                ("holdfast-" + purpose + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The game as `holdfast --autoplay` runs it in a window, for a returning player who has answered the
// privacy question: no first-launch screens stand between the boot and the first run.
class WindowGame {
public:
    // In the world given, owning them all.
    explicit WindowGame(engine::AudioOutputOptions audio, int world = 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        holdfast::GameHost::resetStatics();
        holdfast::Profile& player = holdfast::Params::profile;
        player.first = false;
        player.hasAcceptedPrivacyPolicy = true;
        player.hasTheme(std::vector<bool>(static_cast<std::size_t>(player.NumberOfThemes), true));
        player.currentTheme(world);
        options_.dataDir = data_.path();
        options_.assets = HOLDFAST_ASSET_DIR;
        options_.seed = 8;
        options_.systemLanguage = "en";
        options_.autoplay = true;
        session_ = std::make_unique<holdfast::WindowSession>(options_);
        if (const auto problem = session_->open()) throw std::runtime_error(*problem);
        Stopwatch watch;
        audio_ = engine::makeAudioBackend(audio);
        if (audio_.error) throw std::runtime_error(*audio_.error);
        session_->preload(*audio_.backend);
        boot_.sound = watch.lap();
        runner_ = std::make_unique<engine::WindowRunner>(windowOptions());
        if (const auto error = runner_->open()) throw std::runtime_error(*error);
        boot_.window = watch.lap();
        scene_ = std::make_unique<engine::Scene>(runner_->services());
        session_->build(*scene_, runner_->services());
        scene_->begin();
        boot_.scene = watch.lap();
        hooks_.pointer = [this](engine::Input& input) { session_->samplePointer(input); };
        hooks_.beforeFrame = [this](engine::Scene&) { return session_->beforeFrame(); };
    }
    ~WindowGame() {
        scene_.reset();
        runner_.reset();
        session_.reset();
        audio_.backend.reset();
        holdfast::GameHost::resetStatics();
    }

    // One frame as the game runs it, waited for until drawn.
    void frame() {
        runner_->run(*scene_, hooks_);
        glFinish();
    }
    static bool inARun() {
        const holdfast::MotorGame* game = holdfast::MotorGame::Instance;
        return game && game->started && !game->stopped;
    }
    // Plays on until a run is under way; false when none comes.
    bool playUntilARun() {
        for (int played = 0; !inARun(); ++played) {
            if (played == MostFramesBetweenRuns) return false;
            frame();
        }
        return true;
    }
    engine::GlRenderer& renderer() { return runner_->renderer(); }

    // Milliseconds of each step of the boot.
    struct Boot {
        double sound = 0.0;   // the mixer opened, every clip decoded and uploaded
        double window = 0.0;  // SDL, the context, every GL program and the renderer's warm-up
        double scene = 0.0;   // the game scene built and begun
    };
    const Boot& boot() const { return boot_; }

private:
    engine::WindowOptions windowOptions() const {
        engine::WindowOptions window;
        window.hidden = true;
        window.pace = false;
        window.fixedDelta = FrameDelta;
        window.frames = 1;  // each run() plays one frame
        window.dataFolder = options_.dataDir;
        window.systemLanguage = options_.systemLanguage;
        window.fontFolders = {options_.assets / "fonts"};
        window.audio = audio_.backend.get();
        return window;
    }

    DataFolder data_{"window-bench"};
    holdfast::LaunchOptions options_;
    std::unique_ptr<holdfast::WindowSession> session_;
    engine::AudioOutput audio_;
    std::unique_ptr<engine::WindowRunner> runner_;
    std::unique_ptr<engine::Scene> scene_;
    engine::WindowHooks hooks_;
    Boot boot_;
};

engine::AudioOutputOptions silentMixer() {
    engine::AudioOutputOptions audio;
    audio.device = false;
    return audio;
}

// Frames during runs, one per iteration: whatever else the bot plays between runs (game over, the
// main screen) goes untimed. Argument: what is drawn, to see where the time goes: 0 everything, 1 the
// world without the interface, 2 the interface without the world, 3 neither (what every frame pays:
// the logic, clearing, the swap). Second argument: the world, 0 Valley to 4 Ice.
void BM_GameFrameDuringARun(benchmark::State& state) {
    const auto quiet = engine::Log::setSink({});
    try {
        WindowGame game(silentMixer(), static_cast<int>(state.range(1)));
        const auto shown = state.range(0);
        game.renderer().setLayers({.world = shown == 0 || shown == 1, .interface = shown == 0 || shown == 2});
        double cpu = 0.0;
        for (auto _ : state) {
            if (!game.playUntilARun()) {
                state.SkipWithError("no run under way after a minute of play");
                break;
            }
            const double cpuBefore = processCpuMilliseconds();
            Stopwatch watch;
            game.frame();
            state.SetIterationTime(watch.lap() / 1e3);
            cpu += processCpuMilliseconds() - cpuBefore;
        }
        // Every thread's work (the rasteriser's too): on a busy machine a steadier figure than the wall
        // clock, and on two free cores the frame takes at least half of it.
        state.counters["cpuMsAllThreads"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
        state.counters["meshes"] = game.renderer().lastFrame().meshes;
        state.counters["triangles"] = game.renderer().lastFrame().triangles;
        state.counters["sparedPixels"] = game.renderer().lastFrame().sparedPixels;
        state.counters["uiDrawCalls"] = game.renderer().lastFrame().uiDrawCalls;
    } catch (const std::exception& fault) {
        state.SkipWithError(fault.what());
    }
    state.counters["peakRssMB"] = peakResidentMegabytes();
    engine::Log::setSink(quiet);
}
BENCHMARK(BM_GameFrameDuringARun)
    ->ArgsProduct({{0}, {0, 1, 2, 3, 4}})
    ->ArgsProduct({{1, 2, 3}, {0}})
    ->ArgNames({"shown", "world"})
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Every frame as it comes while the bot plays for half a minute of game time: runs and everything
// between them. Counter runShare: the part of the frames that were in a run.
void BM_GameFrameWhilePlaying(benchmark::State& state) {
    const auto quiet = engine::Log::setSink({});
    try {
        WindowGame game(silentMixer());
        double inRuns = 0.0;
        for (auto _ : state) {
            inRuns += WindowGame::inARun() ? 1.0 : 0.0;
            game.frame();
        }
        state.counters["runShare"] = benchmark::Counter(inRuns, benchmark::Counter::kAvgIterations);
    } catch (const std::exception& fault) {
        state.SkipWithError(fault.what());
    }
    engine::Log::setSink(quiet);
}
BENCHMARK(BM_GameFrameWhilePlaying)->Iterations(1800)->Unit(benchmark::kMillisecond)->UseRealTime();

// From nothing to the first frame on screen: the mixer (its file output, as a recording run opens it,
// so no sound card is needed), every clip decoded and uploaded, SDL, the context, every GL program and
// the renderer's warm-up, the game scene built and begun, one frame.
void BM_BootToFirstFrame(benchmark::State& state) {
    const auto quiet = engine::Log::setSink({});
    DataFolder recordings{"window-bench-sound"};
    engine::AudioOutputOptions audio;
    audio.record = recordings.path() / "boot.wav";
    WindowGame::Boot steps;
    double firstFrame = 0.0;
    for (auto _ : state) {
        std::unique_ptr<WindowGame> game;
        try {
            game = std::make_unique<WindowGame>(audio);
            Stopwatch watch;
            game->frame();
            firstFrame += watch.lap();
        } catch (const std::exception& fault) {
            state.SkipWithError(fault.what());
            break;
        }
        state.PauseTiming();
        steps.sound += game->boot().sound;
        steps.window += game->boot().window;
        steps.scene += game->boot().scene;
        game.reset();
        state.ResumeTiming();
    }
    const auto average = [](double total) {
        return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    state.counters["soundMs"] = average(steps.sound);
    state.counters["windowMs"] = average(steps.window);
    state.counters["sceneMs"] = average(steps.scene);
    state.counters["firstFrameMs"] = average(firstFrame);
    state.counters["peakRssMB"] = peakResidentMegabytes();
    engine::Log::setSink(quiet);
}
BENCHMARK(BM_BootToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#else

namespace {
void BM_NoWindowBackend(benchmark::State& state) {
    for (auto _ : state) state.SkipWithError("built without the window backend");
}
BENCHMARK(BM_NoWindowBackend);
}  // namespace

#endif
