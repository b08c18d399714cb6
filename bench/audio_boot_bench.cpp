// Audio at boot: every clip is read and decoded once, when the audio service is created, so that no
// frame ever waits for one. Boot to first frame is budgeted at 300 ms with every clip loaded, and the
// process at 150 MB at its peak. Shown: reading the two clip folders alone, the whole creation of
// the audio service (folders, dictionaries, channels), and in the window build the upload of every
// clip to the mixer. Counters: the clips' sample memory and the process's peak resident size.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "audio/Sound.h"
#include "content/GameHost.h"
#include "platform/audio/AudioClip.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"
#if HOLDFAST_WINDOW
#include "platform/openal/OpenAlBackend.h"
#include "platform/sdl/AudioBackendFactory.h"
#endif

namespace {
using holdfast::Sound;

const std::vector<std::string> ClipFolders{Sound::SoundFolder, Sound::MusicFolder};

std::size_t sampleBytes(const Sound::Dictionary& clips) {
    std::size_t bytes = 0;
    for (const auto& [name, clip] : clips) bytes += clip->samples().size() * sizeof(std::int16_t);
    return bytes;
}

void report(benchmark::State& state, std::size_t clips, std::size_t bytes) {
    state.counters["clips"] = static_cast<double>(clips);
    state.counters["clipMB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peakRssMB"] = peakResidentMegabytes();
}

// Reading and decoding both folders, as a fresh process does.
void LoadEveryClip(benchmark::State& state) {
    std::size_t clips = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        engine::Resources resources{HOLDFAST_ASSET_DIR};
        clips = bytes = 0;
        for (const std::string& folder : ClipFolders) {
            for (const auto& clip : resources.loadAllClips(folder)) {
                ++clips;
                bytes += clip->samples().size() * sizeof(std::int16_t);
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    report(state, clips, bytes);
}
BENCHMARK(LoadEveryClip)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shipped assets on the headless host, without advertising, store or game services.
engine::HeadlessHost::Setup soundOnly() {
    engine::HeadlessHost::Setup setup;
    setup.assets = HOLDFAST_ASSET_DIR;
    setup.advertising = false;
    setup.store = false;
    setup.gameServices = false;
    return setup;
}

// The audio service's creation on the null backend: seven channels, both folders, both dictionaries.
void CreateAudioService(benchmark::State& state) {
    const auto previousSink = engine::Log::setSink([](std::string_view) {});
    std::size_t clips = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        holdfast::GameHost::resetStatics();
        {
            engine::HeadlessHost host(soundOnly());
            host.events().setKeeping(false);
            engine::Scene& scene = host.scene();
            scene.CreateObject("Sound").AddComponent<Sound>();
            scene.begin();
            clips = Sound::SoundDictionnary.size() + Sound::MusicDictionnary.size();
            bytes = sampleBytes(Sound::SoundDictionnary) + sampleBytes(Sound::MusicDictionnary);
        }
        holdfast::GameHost::resetStatics();
    }
    engine::Log::setSink(previousSink);
    report(state, clips, bytes);
}
BENCHMARK(CreateAudioService)->Unit(benchmark::kMillisecond)->UseRealTime();

#if HOLDFAST_WINDOW
// The window build's extra boot step: every decoded clip copied into the mixer (loopback, so no
// sound card is needed; a device backend uploads the same way). An upload releases the clips' own
// samples, so each iteration decodes a fresh set first, untimed, as a boot does before it uploads.
void UploadEveryClipToTheMixer(benchmark::State& state) {
    std::size_t clips = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto resources = std::make_unique<engine::Resources>(HOLDFAST_ASSET_DIR);
        clips = bytes = 0;
        for (const std::string& folder : ClipFolders) {
            for (const auto& clip : resources->loadAllClips(folder)) {
                ++clips;
                bytes += clip->samples().size() * sizeof(std::int16_t);
            }
        }
        if (bytes == 0) {
            state.SkipWithError("the clips hold no samples to upload");
            return;
        }
        auto mixer = engine::OpenAlBackend::openLoopback(48000);
        if (!mixer) {
            state.SkipWithError(mixer.error.c_str());
            return;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine::preloadClips(*mixer.backend, *resources, ClipFolders));
        state.PauseTiming();
        mixer.backend.reset();
        resources.reset();
        state.ResumeTiming();
    }
    report(state, clips, bytes);
}
BENCHMARK(UploadEveryClipToTheMixer)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
