/*
 * Checks a voice streamed from a file against the same clip uploaded whole, using two loopback
 * mixers that render on request. The fixture writes a tone to a temporary WAV file, reads it back
 * as one clip and hands that clip to both mixers. The first four tests send the same commands to
 * both voices and let mixAlike render them in lockstep, comparing sound, playing state and
 * position as it goes. The last two drive the streamed voice alone, through a stall and through
 * the loss of its file.
 */
#include "platform/openal/OpenAlStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavBytes.h"
#include "platform/audio/WavReader.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/openal/Tone.h"
#include "platform/system/TempFolder.h"

namespace {
using namespace engine;

constexpr int StreamMixRate = 48000;
constexpr int ClipRate = 24000;
constexpr double ClipSeconds = 6.0;  // long enough to be streamed
constexpr double Step = 0.05;        // a frame's worth of mixing between updates
constexpr double StreamPlaceTolerance = 0.005;
// The test tone peaks at half of full scale, an RMS of about 0.35, so this floor tells sound from
// silence without depending on the exact loudness.
constexpr double StreamAudible = 0.05;

// The same music twice: streamed from its file on one mixer, uploaded whole on another. Whatever is
// done to one voice is done to the other, and they must sound and stand alike.
class StreamedAndWhole : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(streamed_) << streamed_.error;
        ASSERT_TRUE(whole_) << whole_.error;
        // 330 Hz over 6 s is 1980 whole cycles, so the wave meets itself when a loop wraps.
        const auto tone = enginetest::tone("music", ClipSeconds, ClipRate, 330.0);
        enginetest::WavBytes file;
        file.sampleRate = ClipRate;
        file.samples = tone->samples();
        const auto read = WavReader::readFileHeader(folder_.write("music.wav", file.build()), "music");
        ASSERT_TRUE(read) << read.error;
        onDisk_ = read.clip;
        ASSERT_TRUE(streamed().streams(*onDisk_));
        whole().setStreaming(false);
        ASSERT_FALSE(whole().streams(*onDisk_));
        ASSERT_TRUE(streamed().preload(onDisk_));
        ASSERT_TRUE(whole().preload(onDisk_));
        EXPECT_EQ(streamed().uploadedClipCount(), 0u) << "a streamed clip is never uploaded whole";
        streamedVoice_ = streamed().createVoice();
        wholeVoice_ = whole().createVoice();
    }

    OpenAlBackend& streamed() { return *streamed_.backend; }
    OpenAlBackend& whole() { return *whole_.backend; }

    void onBoth(const std::function<void(OpenAlBackend&, AudioBackend::Voice)>& act) {
        act(streamed(), streamedVoice_);
        act(whole(), wholeVoice_);
    }
    void play(double from) {
        onBoth([&](OpenAlBackend& al, AudioBackend::Voice v) { al.play(v, onDisk_, from); });
        justPlayed_ = true;
    }

    // Mixes that long in frame steps on both and checks, at every step, that they sound and stand alike.
    void mixAlike(double seconds) {
        // The 1e-9 slack absorbs the rounding that builds up from adding 0.05, which could
        // otherwise buy one step too many: 0.5 s is meant to be 10 steps of 2400 frames.
        for (double done = 0.0; done < seconds - 1e-9; done += Step) {
            const auto frames = static_cast<std::size_t>(std::lround(Step * StreamMixRate));
            const auto a = streamed().render(frames);
            const auto b = whole().render(frames);
            // The updates follow the render, so the streamed queue gets its refill after the mixer
            // has drained part of it.
            streamed().update(Step);
            whole().update(Step);
            ASSERT_EQ(a.size(), b.size());
            std::vector<float> difference(a.size());
            for (std::size_t i = 0; i < a.size(); ++i) difference[i] = a[i] - b[i];
            // The mixer fades in a whole clip started past its head; a queue starts at its head.
            if (!justPlayed_) {
                ASSERT_LT(enginetest::rms(difference), 1e-3) << "sounds apart " << done << " s in";
            }
            justPlayed_ = false;
            ASSERT_EQ(streamed().isPlaying(streamedVoice_), whole().isPlaying(wholeVoice_))
                << done << " s in";
            ASSERT_NEAR(streamed().position(streamedVoice_), whole().position(wholeVoice_),
                        StreamPlaceTolerance)
                << done << " s in";
        }
    }

    // Declared first and so destroyed last: the folder object outlives the mixer that streams from
    // it.
    enginetest::TempFolder folder_;
    OpenAlBackend::Opened streamed_ = OpenAlBackend::openLoopback(StreamMixRate);
    OpenAlBackend::Opened whole_ = OpenAlBackend::openLoopback(StreamMixRate);
    std::shared_ptr<const AudioClip> onDisk_;
    AudioBackend::Voice streamedVoice_ = AudioBackend::NoVoice;
    AudioBackend::Voice wholeVoice_ = AudioBackend::NoVoice;
    bool justPlayed_ = false;
};

TEST_F(StreamedAndWhole, PlayToTheEndAndStop) {
    // From 3.5 s the 6 s clip has 2.5 s left, so the 3 s mixed below run half a second past the
    // end.
    play(3.5);
    mixAlike(3.0);
    EXPECT_FALSE(streamed().isPlaying(streamedVoice_));
}

TEST_F(StreamedAndWhole, LoopWrapsAtTheEndAtAnyPitch) {
    onBoth([](OpenAlBackend& al, AudioBackend::Voice v) { al.setLoop(v, true); });
    play(4.0);
    mixAlike(2.5);
    // The first stretch ended at 0.5 s (4.0 + 2.5 - 6.0). At pitch 2.5 the next 3 s cover 7.5 s of
    // clip, so the voice wraps once more and ends near 2.0 s.
    onBoth([](OpenAlBackend& al, AudioBackend::Voice v) { al.setPitch(v, 2.5f); });
    mixAlike(3.0);
    EXPECT_TRUE(streamed().isPlaying(streamedVoice_));
}

TEST_F(StreamedAndWhole, SeekPauseResumeAndStop) {
    play(0.0);
    mixAlike(0.5);
    onBoth([](OpenAlBackend& al, AudioBackend::Voice v) { al.seek(v, 5.2); });
    mixAlike(0.3);
    onBoth([](OpenAlBackend& al, AudioBackend::Voice v) { al.pause(v); });
    mixAlike(0.6);
    // This seek arrives while the voice is paused at 5.5 s, so resume has to pick up at 1.25 s and
    // not at the old place.
    onBoth([](OpenAlBackend& al, AudioBackend::Voice v) { al.seek(v, 1.25); });
    onBoth([](OpenAlBackend& al, AudioBackend::Voice v) { al.resume(v); });
    mixAlike(0.4);
    onBoth([](OpenAlBackend& al, AudioBackend::Voice v) { al.stop(v); });
    EXPECT_EQ(streamed().position(streamedVoice_), 0.0);
    mixAlike(0.2);
    play(2.0);
    mixAlike(0.3);
}

// The variant switch of the run music: start the next clip, then move it to the carried-over place.
TEST_F(StreamedAndWhole, PlayThenSeekLandsWhereAsked) {
    onBoth([](OpenAlBackend& al, AudioBackend::Voice v) { al.setLoop(v, true); });
    play(0.0);
    onBoth([](OpenAlBackend& al, AudioBackend::Voice v) { al.seek(v, 5.9); });
    EXPECT_NEAR(streamed().position(streamedVoice_), 5.9, StreamPlaceTolerance);
    mixAlike(0.5);
    // 5.9 + 0.5 passes the 6 s end, and the loop carries on to 0.4 s.
    EXPECT_NEAR(streamed().position(streamedVoice_), 0.4, StreamPlaceTolerance);
}

TEST_F(StreamedAndWhole, AStarvedStreamPlaysOnFromWhereItsSamplesRanOut) {
    play(1.0);
    const double queued = OpenAlStream::BufferCount * OpenAlStream::BufferSeconds;
    // A long stall: the mixer plays everything queued, then has nothing until the next update.
    streamed().render(static_cast<std::size_t>(std::lround((queued + 1.0) * StreamMixRate)));
    EXPECT_TRUE(streamed().isPlaying(streamedVoice_)) << "running dry is not an end";
    // The extra second of silence must not count: the position stays where the queued samples
    // ended.
    EXPECT_NEAR(streamed().position(streamedVoice_), 1.0 + queued, StreamPlaceTolerance);
    streamed().update(Step);
    const auto after = streamed().render(static_cast<std::size_t>(std::lround(0.2 * StreamMixRate)));
    EXPECT_GT(enginetest::rms(after), StreamAudible);
    EXPECT_NEAR(streamed().position(streamedVoice_), 1.0 + queued + 0.2, StreamPlaceTolerance);
}

TEST_F(StreamedAndWhole, AClipWhoseFileWentAwayIsSilentNotACrash) {
    std::filesystem::remove(folder_ / "music.wav");
    // The same clip preloaded well in SetUp, yet asking again must report failure now that its
    // file is gone.
    EXPECT_FALSE(streamed().preload(onDisk_));
    streamed().play(streamedVoice_, onDisk_, 0.0);
    streamed().update(Step);
    EXPECT_FALSE(streamed().isPlaying(streamedVoice_));
    EXPECT_LT(enginetest::rms(streamed().render(4800)), 1e-4);
}

}  // namespace
