#include "platform/openal/OpenAlWaveRecording.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/openal/OpenAlBackend.h"
#include "platform/openal/RecordedWav.h"
#include "platform/openal/Tone.h"
#include "platform/system/TempFolder.h"

namespace {
using namespace engine;

struct RefusedPathCase {
    std::string label;
    std::string path;
    friend void PrintTo(const RefusedPathCase& c, std::ostream* out) { *out << c.label; }
};

class WavePathTest : public ::testing::TestWithParam<RefusedPathCase> {};

TEST_P(WavePathTest, PathTheSettingsCannotCarryIsRefused) {
    EXPECT_FALSE(OpenAlWaveRecording::settingsFor(GetParam().path));
    enginetest::TempFolder folder;
    EXPECT_TRUE(OpenAlWaveRecording::configure(GetParam().path, folder / "mixer.conf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "mixer.conf"));
}

INSTANTIATE_TEST_SUITE_P(Paths, WavePathTest,
                         ::testing::Values(RefusedPathCase{"newline", "a\nfile = elsewhere.wav"},
                                           RefusedPathCase{"comment", "take#2.wav"},
                                           RefusedPathCase{"expansion", "$HOME.wav"},
                                           RefusedPathCase{"trailingBlank", "played.wav "}),
                         [](const auto& info) { return info.param.label; });

TEST(OpenAlWaveRecording, SettingsNameTheFileByItsFullPath) {
    const auto settings = OpenAlWaveRecording::settingsFor("played.wav");
    ASSERT_TRUE(settings);
    const std::string expected = "file = " + std::filesystem::absolute("played.wav").string() + "\n";
    EXPECT_NE(settings->find(expected), std::string::npos) << *settings;
    EXPECT_NE(settings->find("drivers = wave\n"), std::string::npos) << *settings;
}

// Runs in a process of its own: plays a tone on the default device, which the settings made a file.
[[noreturn]] void recordATone(const std::filesystem::path& wav) {
    if (const auto error = OpenAlWaveRecording::configure(wav)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        std::exit(2);
    }
    auto opened = OpenAlBackend::open();
    if (!opened) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        std::exit(3);
    }
    const auto voice = opened.backend->createVoice();
    opened.backend->play(voice, enginetest::tone("tone", 0.3), 0.0);
    // The file output mixes in real time; give it far longer than the clip before giving up.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (opened.backend->isPlaying(voice) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool finished = !opened.backend->isPlaying(voice);
    opened.backend.reset();  // closing the device completes the file
    std::exit(finished ? 0 : 4);
}

// The mixer reads its settings once per process, so the recording runs in a fresh one. That process
// re-runs this test from the top; it learns the parent's file from the environment.
constexpr const char* WaveRecordingVariable = "HOLDFAST_TEST_RECORDING";

TEST(OpenAlWaveRecording, RecordsWhatThePlayedClipSounded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::optional<enginetest::TempFolder> folder;
    if (!std::getenv(WaveRecordingVariable)) {
        folder.emplace();
        setenv(WaveRecordingVariable, (folder->path() / "played.wav").c_str(), 1);
    }
    const std::filesystem::path wav = std::getenv(WaveRecordingVariable);

    EXPECT_EXIT(recordATone(wav), ::testing::ExitedWithCode(0), "");
    unsetenv(WaveRecordingVariable);

    ASSERT_TRUE(std::filesystem::exists(wav));
    const auto samples = enginetest::wavSamples(enginetest::TempFolder::read(wav));
    ASSERT_TRUE(samples) << "no sample data in the recording";
    EXPECT_GT(enginetest::rms(*samples, 32768.0), 0.05);
}

}  // namespace
