// The window renderer on the demo scene at 540 × 960: a whole frame (logic, world, grading, interface,
// swap) on SDL's off-screen driver, finished on the GPU before the clock stops. The full game is
// budgeted at 8 ms a frame on two cores of the software rasteriser (LP_NUM_THREADS=2); the time to
// open the window and draw the first frame, shaders included, is shown beside it.

#include <benchmark/benchmark.h>

#if HOLDFAST_WINDOW
#include <epoxy/gl.h>
#include <stdlib.h>

#include <chrono>
#include <memory>

#include "demo/DemoScene.h"
#include "platform/gles/GlRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

engine::WindowOptions offscreen(int multisamples) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions options;
    options.hidden = true;
    options.pace = false;
    options.multisamples = multisamples;
    options.dataFolder = std::filesystem::temp_directory_path();
    options.systemLanguage = "en";
    return options;
}

// A world's colour grading, as the game gives each world one.
engine::PostProcessProfile dusk() {
    engine::PostProcessProfile profile;
    profile.exposure = 1.1f;
    profile.contrast = 1.15f;
    profile.saturation = 1.2f;
    profile.tint = {1.0f, 0.92f, 0.85f};
    profile.vignette = 0.35f;
    return profile;
}

// A frame of the demo scene, its timer and score changing every frame as a run's would.
// Arguments: multisamples, and whether the world is graded (else it goes straight on screen).
void BM_DemoFrame(benchmark::State& state) {
    const auto quiet = engine::Log::setSink({});
    engine::WindowRunner runner(offscreen(static_cast<int>(state.range(0))));
    if (const auto error = runner.open()) {
        state.SkipWithError(error->c_str());
        return;
    }
    engine::Scene scene(runner.services());
    const engine::DemoScene demo = engine::DemoScene::build(scene);
    if (state.range(1)) demo.volume->setProfile(dusk());
    scene.begin();
    int frame = 0;
    for (auto _ : state) {
        demo.radial->fillAmount = static_cast<float>(frame % 100) / 100.0f;
        demo.label->text =
            "Holdfast <size=96><color=#FFCC33>" + std::to_string(frame / 10) + "</color></size>";
        runner.frame(scene, 1.0f / 60.0f);
        glFinish();
        ++frame;
    }
    state.counters["meshes"] = runner.renderer().lastFrame().meshes;
    state.counters["uiDrawCalls"] = runner.renderer().lastFrame().uiDrawCalls;
    engine::Log::setSink(quiet);
}
BENCHMARK(BM_DemoFrame)
    ->ArgsProduct({{0, 4}, {0, 1}})
    ->ArgNames({"multisamples", "graded"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// From nothing to the first frame on screen: SDL, the context, every program, the warm-up, one frame.
void BM_OpenAndFirstFrame(benchmark::State& state) {
    const auto quiet = engine::Log::setSink({});
    for (auto _ : state) {
        engine::WindowRunner runner(offscreen(4));
        if (const auto error = runner.open()) {
            state.SkipWithError(error->c_str());
            break;
        }
        engine::Scene scene(runner.services());
        engine::DemoScene::build(scene);
        scene.begin();
        runner.frame(scene, 1.0f / 60.0f);
        glFinish();
    }
    engine::Log::setSink(quiet);
}
BENCHMARK(BM_OpenAndFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first frame after the warm-up, apart: no shader may be compiled in it.
void BM_FirstFrameAfterWarmUp(benchmark::State& state) {
    const auto quiet = engine::Log::setSink({});
    for (auto _ : state) {
        state.PauseTiming();
        auto runner = std::make_unique<engine::WindowRunner>(offscreen(4));
        if (const auto error = runner->open()) {
            state.SkipWithError(error->c_str());
            break;
        }
        auto scene = std::make_unique<engine::Scene>(runner->services());
        engine::DemoScene::build(*scene);
        scene->begin();
        state.ResumeTiming();
        runner->frame(*scene, 1.0f / 60.0f);
        glFinish();
        state.PauseTiming();
        scene.reset();
        runner.reset();
        state.ResumeTiming();
    }
    engine::Log::setSink(quiet);
}
BENCHMARK(BM_FirstFrameAfterWarmUp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#else

namespace {
void BM_NoWindowBackend(benchmark::State& state) {
    for (auto _ : state) state.SkipWithError("built without the window backend");
}
BENCHMARK(BM_NoWindowBackend);
}  // namespace

#endif
