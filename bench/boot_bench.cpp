// Boot to first frame of the whole game scene, headless: the data folder and preferences opened,
// every content file read, every sound and music clip decoded, the scene built and begun, and one
// frame run. Budgeted at 300 ms; the process's peak resident size is budgeted at 150 MB.
// A window adds the mixer upload (audio_boot_bench) and the renderer's start (render_bench).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "PeakMemory.h"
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

void resetStatics() {
    holdfast::GameHost::resetStatics();
}

// A returning player's data folder, made by a first boot so that every later boot reads a profile.
class DataFolder {
public:
    DataFolder() : path_(std::filesystem::temp_directory_path() / "holdfast-boot-bench") {
        std::filesystem::remove_all(path_);
        boot()->frame();
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::unique_ptr<HeadlessRunner> boot() const {
        resetStatics();
        holdfast::LaunchOptions options;
        options.headless = true;
        options.assets = HOLDFAST_ASSET_DIR;
        options.dataDir = path_;
        options.seed = 1;
        auto runner = std::make_unique<HeadlessRunner>(options, holdfast::GameScene::build);
        if (const auto error = runner->boot()) throw std::runtime_error(*error);
        return runner;
    }

private:
    std::filesystem::path path_;
};

void BM_BootToFirstFrame(benchmark::State& state) {
    const auto quiet = engine::Log::setSink([](std::string_view) {});
    const DataFolder data;
    std::size_t clips = 0;
    for (auto _ : state) {
        auto runner = data.boot();
        runner->frame();
        clips = holdfast::Sound::SoundDictionnary.size() + holdfast::Sound::MusicDictionnary.size();
        state.PauseTiming();
        runner.reset();
        resetStatics();
        state.ResumeTiming();
    }
    state.counters["clips"] = static_cast<double>(clips);
    state.counters["peakRssMB"] = peakResidentMegabytes();
    engine::Log::setSink(quiet);
}
BENCHMARK(BM_BootToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
