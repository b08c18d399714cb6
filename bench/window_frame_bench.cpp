// The whole game in a window at 540 × 960 on SDL's off-screen driver: the real game scene, a returning
// player's Valley run started by pressing the start block, the finger following the current block.
// Shown: one frame during the run (input, logic, world, interface, swap, finished on the GPU before
// the clock stops; budget 8 ms on two cores of the software rasteriser: taskset -c 0,1 with
// LP_NUM_THREADS=2), and the boot from nothing to the first frame with every clip loaded and the
// mixer open (budget 300 ms; the process at most 150 MB at its peak, counter peakRssMB).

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

#include "PeakMemory.h"
#include "app/LaunchOptions.h"
#include "app/ScriptParser.h"
#include "app/WindowSession.h"
#include "audio/Sound.h"
#include "content/GameScene.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/AudioBackend.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/AudioBackendFactory.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/WindowRunner.h"
#include "playfield/Generation.h"
#include "services/PlayGamesScript.h"
#include "ui/Menu.h"

namespace {

constexpr float FrameDelta = 1.0f / 60.0f;

// Into the run: once the world has loaded, the start block pressed, then the finger on whichever block
// is current.
constexpr const char* IntoTheRun =
    "wait 1\n"
    "down start-block\n"
    "frames 2\n"
    "follow block\n"
    "wait 1\n"
    "expect run.started == true\n";

void resetStatics() {
    holdfast::GameScene::resetStatics();
}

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

// The game as `holdfast --script` runs it in a window, for a returning player who has answered the
// privacy question: no first-launch screens stand between the boot and the run.
class WindowGame {
public:
    explicit WindowGame(engine::AudioOutputOptions audio) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        resetStatics();
        holdfast::Params::profile.first = false;
        holdfast::Params::profile.hasAcceptedPrivacyPolicy = true;
        options_.dataDir = data_.path();
        options_.assets = HOLDFAST_ASSET_DIR;
        options_.seed = 8;
        options_.systemLanguage = "en";
        parsed_ = holdfast::ScriptParser::parse(IntoTheRun, "into-the-run");
        session_ = std::make_unique<holdfast::WindowSession>(options_, &parsed_.script);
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
        resetStatics();
    }

    // Plays the script to its end; the reason when a line failed.
    std::optional<std::string> startRun() {
        runner_->run(*scene_, hooks_);
        return session_->scriptFailure();
    }
    // One frame as the game runs it, waited for until drawn.
    void frame() {
        runner_->frame(*scene_, FrameDelta);
        glFinish();
    }
    const engine::GlRenderer& renderer() const { return runner_->renderer(); }

    // Milliseconds of each step of the boot.
    struct Boot {
        double sound = 0.0;   // the mixer opened, every clip decoded and uploaded
        double window = 0.0;  // SDL, the context, every GL program and the renderer's warm-up
        double scene = 0.0;   // the game scene built and begun
    };
    const Boot& boot() const { return boot_; }

    // Takes a layer off the screen, to see what the others cost.
    enum class Layer { Interface, World };
    void hide(Layer layer) {
        for (const auto& object : scene_->objects()) {
            const bool isLayer = layer == Layer::Interface
                                     ? object->GetComponent<engine::Canvas>() != nullptr
                                     : object->GetComponent<engine::Camera>() != nullptr;
            if (isLayer && !object->isTemplate()) object->SetActive(false);
        }
    }

private:
    engine::WindowOptions windowOptions() const {
        engine::WindowOptions window;
        window.hidden = true;
        window.pace = false;
        window.fixedDelta = FrameDelta;
        window.dataFolder = options_.dataDir;
        window.systemLanguage = options_.systemLanguage;
        window.fontFolders = {options_.assets / "fonts"};
        window.audio = audio_.backend.get();
        return window;
    }

    DataFolder data_{"window-bench"};
    holdfast::LaunchOptions options_;
    holdfast::ScriptParser::Result parsed_;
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

// Ten seconds of a run, one frame per iteration. Argument: what is drawn, to see where the time goes:
// 0 everything, 1 the world without the interface, 2 the interface without the world, 3 neither (what
// every frame pays: clearing, the vignette, the swap).
void BM_GameFrameDuringARun(benchmark::State& state) {
    const auto quiet = engine::Log::setSink({});
    try {
        WindowGame game(silentMixer());
        if (const auto failure = game.startRun()) {
            state.SkipWithError(failure->c_str());
        } else {
            if (state.range(0) == 1 || state.range(0) == 3) game.hide(WindowGame::Layer::Interface);
            if (state.range(0) >= 2) game.hide(WindowGame::Layer::World);
            const double cpuBefore = processCpuMilliseconds();
            for (auto _ : state) game.frame();
            // Every thread's work (the rasteriser's too): on a busy machine a steadier figure than the
            // wall clock, and on two free cores the frame takes at least half of it.
            state.counters["cpuMsAllThreads"] =
                benchmark::Counter(processCpuMilliseconds() - cpuBefore, benchmark::Counter::kAvgIterations);
            state.counters["meshes"] = game.renderer().lastFrame().meshes;
            state.counters["uiDrawCalls"] = game.renderer().lastFrame().uiDrawCalls;
        }
    } catch (const std::exception& fault) {
        state.SkipWithError(fault.what());
    }
    state.counters["peakRssMB"] = peakResidentMegabytes();
    engine::Log::setSink(quiet);
}
BENCHMARK(BM_GameFrameDuringARun)
    ->DenseRange(0, 3)
    ->ArgName("shown")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
