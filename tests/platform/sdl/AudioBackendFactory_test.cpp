/*
 * Checks which audio backend the factory hands out for given options, how clips are preloaded into
 * it, and that a recorded run contains sound. The fallback cases need no working device, and the
 * mixer tests render through a loopback. The recording test runs a short scene in a child process,
 * which must close its backend before the parent reads the file.
 */
#include "platform/sdl/AudioBackendFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/headless/NullAudioBackend.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/openal/RecordedWav.h"
#include "platform/openal/Tone.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"
#include "platform/system/TempFolder.h"

namespace {
using namespace engine;

// Debug lines written while it lives.
class LogCapture {
public:
    // The sink captures this object, so it must not be moved or copied while installed. The
    // earlier sink is kept for the destructor, which makes nested captures unwind in reverse
    // order.
    LogCapture() : previous_(Log::setSink([this](std::string_view line) { lines.emplace_back(line); })) {}
    ~LogCapture() { Log::setSink(previous_); }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

AudioOutputOptions withoutDevice() {
    AudioOutputOptions options;
    options.device = false;
    return options;
}

AudioOutputOptions onDevice(std::string name) {
    AudioOutputOptions options;
    options.deviceName = std::move(name);
    return options;
}

AudioOutputOptions recordingInto(std::filesystem::path wav) {
    // Recording starts from the options without a device, so a test never plays aloud.
    AudioOutputOptions options = withoutDevice();
    options.record = std::move(wav);
    return options;
}

struct FallbackCase {
    std::string label;
    AudioOutputOptions options;
    // Separates a wanted silence, which logs nothing, from a device that failed to open, which
    // logs one line.
    std::size_t logLines;
    friend void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.label; }
};

class AudioFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(AudioFallbackTest, WithoutADeviceTheGamePlaysOnTheNullBackend) {
    LogCapture log;
    const AudioOutput output = makeAudioBackend(GetParam().options);
    ASSERT_NE(output.backend, nullptr);
    // The cast checks the concrete type, since a backend that merely exists could also be the real
    // mixer.
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(output.backend.get()), nullptr);
    EXPECT_FALSE(output.onDevice);
    EXPECT_FALSE(output.error);
    EXPECT_EQ(log.lines.size(), GetParam().logLines);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioFallbackTest,
                         ::testing::Values(FallbackCase{"NoDeviceAsked", withoutDevice(), 0},
                                           FallbackCase{"DeviceThatCannotOpen",
                                                        onDevice("no output of this name"), 1}),
                         [](const auto& info) { return info.param.label; });

TEST(AudioBackendFactory, ARecordingThatCannotBeMadeIsAnError) {
    // Unlike a missing device, a failed recording is reported as an error, but the caller still
    // gets a backend it can use.
    const AudioOutput output = makeAudioBackend(recordingInto("take#2.wav"));
    ASSERT_NE(output.backend, nullptr);
    EXPECT_FALSE(output.onDevice);
    EXPECT_TRUE(output.error);
}

TEST(AudioBackendFactory, PreloadUploadsEveryClipOfTheFoldersToTheMixer) {
    auto mixer = OpenAlBackend::openLoopback(48000);
    ASSERT_TRUE(mixer) << mixer.error;
    Resources resources{"in-memory-clips"};
    resources.addClip("Sounds", enginetest::tone("click", 0.1));
    resources.addClip("Sounds", enginetest::tone("pop", 0.2));
    resources.addClip("Musics", enginetest::tone("theme", 1.0));
    resources.addClip("Other", enginetest::tone("unused", 1.0));

    // Two clips from Sounds and one from Musics. The one in Other was not asked for and must not
    // be counted.
    EXPECT_EQ(preloadClips(*mixer.backend, resources, {"Sounds", "Musics"}), 3u);
    EXPECT_EQ(mixer.backend->uploadedClipCount(), 3u);
    const auto theme = resources.loadAllClips("Musics").at(0);
    EXPECT_TRUE(theme->samples().empty()) << "the mixer holds the only copy";
    EXPECT_FLOAT_EQ(theme->length(), 1.0f) << "a released clip keeps its length";
    const auto voice = mixer.backend->createVoice();
    mixer.backend->play(voice, theme, 0.5);
    EXPECT_EQ(mixer.backend->uploadedClipCount(), 3u) << "playing a preloaded clip uploads nothing";
    float loudest = 0.0f;
    // Renders 4800 samples, 0.1 s at 48000 Hz, and takes the loudest. The clip's own samples are
    // gone by now, so any sound has to come from the mixer's copy.
    for (const float sample : mixer.backend->render(4800)) loudest = std::max(loudest, std::abs(sample));
    EXPECT_GT(loudest, 0.05f) << "a released clip still plays from the mixer's copy";
}

TEST(AudioBackendFactory, WithoutAMixerPreloadKeepsOnlyTheLengths) {
    NullAudioBackend silence;
    Resources resources{"in-memory-clips"};
    resources.addClip("Musics", enginetest::tone("theme", 1.0));

    // The clip counts as preloaded even though this backend stores no sound.
    EXPECT_EQ(preloadClips(silence, resources, {"Musics"}), 1u);
    const auto theme = resources.loadAllClips("Musics").at(0);
    EXPECT_TRUE(theme->samples().empty()) << "the null backend plays on lengths alone";
    EXPECT_FLOAT_EQ(theme->length(), 1.0f);
}

// Runs in a process of its own: half a second of the built music with an effect over it, frames on
// the wall clock, everything going into the recording.
[[noreturn]] void recordAShortRun(const std::filesystem::path& wav) {
    AudioOutput output = makeAudioBackend(recordingInto(wav));
    if (!output.onDevice) {
        std::fprintf(stderr, "%s\n", output.error.value_or("no mixer").c_str());
        // Each way to fail has its own exit code: 2 for no mixer, 3 for no clips loaded, 4 for
        // music that stopped early. The parent accepts only 0.
        std::exit(2);
    }
    Resources resources{HOLDFAST_ASSET_DIR};
    if (preloadClips(*output.backend, resources, {"Sounds", "Musics"}) == 0) std::exit(3);
    {
        // The inner scope ends the scene and its audio sources before the backend they play on is
        // closed.
        Services services;
        // A plain pointer: output keeps the ownership, so it has to outlive the scene.
        services.audio = output.backend.get();
        Scene scene(services);
        SceneObject& holder = scene.CreateObject("Audio");
        AudioSource& music = holder.AddComponent<AudioSource>();
        AudioSource& effects = holder.AddComponent<AudioSource>();
        scene.begin();
        music.setClip(resources.loadAllClips("Musics").at(1));
        music.Play();
        effects.PlayOneShot(resources.loadAllClips("Sounds").at(0));
        auto last = std::chrono::steady_clock::now();
        for (const auto end = last + std::chrono::milliseconds(500); last < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = std::chrono::steady_clock::now();
            // Passes the time really slept, not the nominal 10 ms, so scene time keeps pace with
            // the mixer's clock.
            scene.frame(std::chrono::duration<float>(now - last).count());
            output.backend->update(scene.deltaTime());
            last = now;
        }
        if (!music.isPlaying()) std::exit(4);
    }
    // Has to be explicit, because std::exit does not destroy local objects and the file would be
    // left unfinished.
    output.backend.reset();  // closing the device completes the file
    std::exit(0);
}

// The mixer reads its settings once per process, so the recording runs in a fresh one, which re-runs
// this test from the top and learns the parent's file from the environment.
constexpr const char* RecordingVariable = "HOLDFAST_TEST_RUN_RECORDING";

TEST(AudioBackendFactory, ARecordedRunHoldsWhatThePlayedClipsSounded) {
    // In this style the child starts the test program anew instead of continuing from a fork, so
    // it gets a mixer that has read no settings yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::optional<enginetest::TempFolder> folder;
    // Only the parent finds the variable unset and makes the folder. The child inherits it and
    // records into the same file.
    if (!std::getenv(RecordingVariable)) {
        folder.emplace();
        setenv(RecordingVariable, (folder->path() / "run.wav").c_str(), 1);
    }
    const std::filesystem::path wav = std::getenv(RecordingVariable);

    EXPECT_EXIT(recordAShortRun(wav), ::testing::ExitedWithCode(0), "");
    // Lets a repeated run in this process make a new folder instead of taking itself for the
    // child.
    unsetenv(RecordingVariable);

    const auto samples = enginetest::wavSamples(enginetest::TempFolder::read(wav));
    ASSERT_TRUE(samples) << "no sample data in the recording";
    // Compares the average level with a floor, so a file of proper length that holds only silence
    // fails.
    EXPECT_GT(enginetest::rms(*samples, 32768.0), 0.02);
}

}  // namespace
