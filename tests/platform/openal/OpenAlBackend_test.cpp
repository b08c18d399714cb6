/*
 * Runs OpenAlBackend on a loopback device and judges it by the samples it renders. Sound time
 * passes only when a test calls Mixer::mix, which renders a stretch and then steps the backend, so
 * positions and endings can be predicted from the seconds mixed. The usual course is to create a
 * voice, start a clip, mix, and then compare loudness, place or one-shot count with the expected
 * value. Most tests share a fixture that opens a fresh backend for each test, and tables of cases
 * vary the inputs.
 */
#include "platform/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/openal/Tone.h"
#include "platform/system/EventLog.h"

namespace {
using namespace engine;
using enginetest::rms;
using enginetest::tone;

// Used both to open the device and to turn seconds into frames; the two must agree or the expected
// places would drift.
constexpr int MixRate = 48000;
constexpr double Audible = 0.05;  // a half-scale tone measures several times this
constexpr double Silent = 1e-4;   // float output has no dither: silence is zeros
// Five milliseconds in clip time, or 240 frames at the mix rate for a clip at pitch 1.
constexpr double PlaceTolerance = 0.005;

std::size_t framesIn(double seconds) {
    // Rounds instead of truncating, so a product that lands just under a whole number does not
    // lose a frame: 0.6 s gives 28800. The seconds must not be negative, as the result is
    // unsigned.
    return static_cast<std::size_t>(std::lround(seconds * MixRate));
}

// A backend on a loopback device: nothing plays until the test mixes, and no sound card is needed.
class Mixer {
public:
    explicit Mixer(std::size_t oneShotSources = OpenAlBackend::DefaultOneShotSources)
        : opened_(OpenAlBackend::openLoopback(MixRate, oneShotSources)) {}

    // To be checked before al() is used, because al() dereferences the backend without looking;
    // when this is false, error() has the reason.
    bool ready() const { return static_cast<bool>(opened_); }
    const std::string& error() const { return opened_.error; }
    OpenAlBackend& al() { return *opened_.backend; }

    // Mixes that long, steps the backend as a frame would, and returns what came out.
    std::vector<float> mix(double seconds) {
        // Rendering comes before the update, so the step sees the voices as they are after this
        // stretch has been heard.
        auto out = al().render(framesIn(seconds));
        al().update(seconds);
        return out;
    }
    // Time moves on here as well: measuring loudness uses up that much of the clip.
    double hear(double seconds) { return rms(mix(seconds)); }

    // A voice playing a tone from its start.
    AudioBackend::Voice playing(double clipSeconds, float pitch = 1.0f, bool loop = false) {
        const auto voice = al().createVoice();
        // Pitch and loop are set before the start, so they hold from the clip's first sample.
        al().setPitch(voice, pitch);
        al().setLoop(voice, loop);
        al().play(voice, tone("tone", clipSeconds), 0.0);
        return voice;
    }

private:
    OpenAlBackend::Opened opened_;
};

class LoopbackTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use mixer.al()
    // without checking again.
    void SetUp() override { ASSERT_TRUE(mixer.ready()) << mixer.error(); }
    Mixer mixer;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from LoopbackTest.
template <typename Case>
class LoopbackCaseTest : public LoopbackTest, public ::testing::WithParamInterface<Case> {};

struct PlaybackCase {
    std::string label;
    double clipSeconds;
    float pitch;
    bool loop;
    // The whole stretch mixed, including the short measurements at its start and end.
    double mixSeconds;
    bool expectPlaying;
    // Seconds into the clip, not seconds mixed; a clip that has ended is back at 0.
    double expectPlace;
    bool expectAudibleAtEnd;
    // GoogleTest finds this by argument-dependent lookup and prints the label in place of the
    // struct's raw bytes.
    friend void PrintTo(const PlaybackCase& c, std::ostream* out) { *out << c.label; }
};

using PlaybackTest = LoopbackCaseTest<PlaybackCase>;

TEST_P(PlaybackTest, PlaceAndSoundFollowMixedTimeTimesPitch) {
    const PlaybackCase& c = GetParam();
    const auto voice = mixer.playing(c.clipSeconds, c.pitch, c.loop);
    constexpr double Tail = 0.04;
    const double early = mixer.hear(0.04);
    // What remains between the two measurements: for 0.6 s in total, 0.04 + 0.52 + 0.04. The total
    // must therefore be at least 0.08 s.
    mixer.mix(c.mixSeconds - 0.04 - Tail);
    const double tail = mixer.hear(Tail);

    EXPECT_EQ(mixer.al().isPlaying(voice), c.expectPlaying);
    EXPECT_NEAR(mixer.al().position(voice), c.expectPlace, PlaceTolerance);
    if (c.expectAudibleAtEnd) {
        EXPECT_GT(tail, Audible);
    } else {
        EXPECT_LT(tail, Silent);
    }
    // At pitch 0 the clip is held from the start, so there is nothing to hear early on.
    if (c.pitch > 0.0f) {
        EXPECT_GT(early, Audible) << "a played clip is heard at once";
    }
}

// The place is mixed time × pitch, wrapped by the clip's length when looping. For
// "loopCarriesOnFast", 0.55 × 3 = 1.65 s is six rounds of 0.25 s plus 0.15. For
// "doublePitchEndsInHalfTheTime", 0.6 × 2 = 1.2 s runs past the 1 s clip, so it stops, and its
// last 0.04 s are silent.
INSTANTIATE_TEST_SUITE_P(
    Clips, PlaybackTest,
    ::testing::Values(PlaybackCase{"normal", 1.0, 1.0f, false, 0.6, true, 0.6, true},
                      PlaybackCase{"doublePitchGoesTwiceAsFar", 1.0, 2.0f, false, 0.4, true, 0.8, true},
                      PlaybackCase{"doublePitchEndsInHalfTheTime", 1.0, 2.0f, false, 0.6, false, 0.0, false},
                      PlaybackCase{"halfPitch", 1.0, 0.5f, false, 0.6, true, 0.3, true},
                      PlaybackCase{"endWithoutLoopIsSilence", 0.25, 1.0f, false, 0.5, false, 0.0, false},
                      PlaybackCase{"loopCarriesOn", 0.25, 1.0f, true, 1.1, true, 0.1, true},
                      PlaybackCase{"loopCarriesOnFast", 0.25, 3.0f, true, 0.55, true, 0.15, true},
                      PlaybackCase{"pitchZeroHoldsInSilence", 1.0, 0.0f, false, 0.5, true, 0.0, false}),
    [](const auto& info) { return info.param.label; });

TEST_F(LoopbackTest, StopSilencesAndRewinds) {
    const auto voice = mixer.playing(2.0);
    EXPECT_GT(mixer.hear(0.2), Audible);
    mixer.al().stop(voice);
    // Asked before any further mixing: the stop has to show at once, not after the next update.
    EXPECT_FALSE(mixer.al().isPlaying(voice));
    EXPECT_EQ(mixer.al().position(voice), 0.0);
    EXPECT_LT(mixer.hear(0.1), Silent);
}

TEST_F(LoopbackTest, PausedVoiceIsSilentHoldsItsPlaceAndResumes) {
    const auto voice = mixer.playing(2.0);
    mixer.mix(0.3);
    mixer.al().pause(voice);
    // Half a second passes here without moving the clip, so the place stays at 0.3 and, after 0.2
    // s more of sound, reaches 0.5.
    EXPECT_LT(mixer.hear(0.5), Silent);
    EXPECT_TRUE(mixer.al().isPlaying(voice)) << "a paused clip still counts as playing";
    EXPECT_NEAR(mixer.al().position(voice), 0.3, PlaceTolerance);

    mixer.al().resume(voice);
    EXPECT_GT(mixer.hear(0.2), Audible);
    EXPECT_NEAR(mixer.al().position(voice), 0.5, PlaceTolerance);
}

TEST_F(LoopbackTest, PauseAndPitchZeroHoldTogether) {
    const auto voice = mixer.playing(2.0);
    mixer.mix(0.2);
    mixer.al().pause(voice);
    mixer.al().setPitch(voice, 0.0f);
    // Pause and pitch 0 are separate holds. Lifting one while the other remains must not start the
    // sound, and the second half of the test tries it the other way round.
    mixer.al().resume(voice);
    EXPECT_LT(mixer.hear(0.2), Silent) << "still held by pitch 0";
    mixer.al().pause(voice);
    mixer.al().setPitch(voice, 1.0f);
    EXPECT_LT(mixer.hear(0.2), Silent) << "still held by the pause";
    mixer.al().resume(voice);
    EXPECT_GT(mixer.hear(0.2), Audible);
    // Only the first and last 0.2 s were heard; the two silent stretches between them add nothing.
    EXPECT_NEAR(mixer.al().position(voice), 0.4, PlaceTolerance);
}

TEST_F(LoopbackTest, PlayingOnAPausedVoiceWaitsForResume) {
    const auto voice = mixer.al().createVoice();
    // The pause is set while the voice has no clip, and it has to be remembered for the clip that
    // comes next.
    mixer.al().pause(voice);
    mixer.al().play(voice, tone("music", 2.0), 0.5);
    EXPECT_LT(mixer.hear(0.2), Silent);
    // The clip waits at the offset it was started from, and moves on to 0.5 + 0.2 = 0.7 only after
    // the resume.
    EXPECT_NEAR(mixer.al().position(voice), 0.5, PlaceTolerance);
    mixer.al().resume(voice);
    EXPECT_GT(mixer.hear(0.2), Audible);
    EXPECT_NEAR(mixer.al().position(voice), 0.7, PlaceTolerance);
}

struct PlaceCase {
    std::string label;
    double from;
    // Left empty, there is no seek, and the place is the start offset plus the 0.1 s mixed.
    std::optional<double> seekTo;
    double expectPlace;
    friend void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.label; }
};

using PlaceTest = LoopbackCaseTest<PlaceCase>;

TEST_P(PlaceTest, PlayFromAndSeekLandInsideTheClip) {
    const PlaceCase& c = GetParam();
    constexpr double ClipSeconds = 2.0;
    const auto voice = mixer.al().createVoice();
    mixer.al().play(voice, tone("music", ClipSeconds), c.from);
    mixer.mix(0.1);
    // The place is read straight after the seek with nothing mixed between, so it must be the
    // target itself.
    if (c.seekTo) mixer.al().seek(voice, *c.seekTo);
    EXPECT_NEAR(mixer.al().position(voice), c.expectPlace, PlaceTolerance);
}

// Offsets outside the clip are clamped: starting at -3 plays from 0 and reaches 0.1, seeking to -1
// gives 0, and seeking to 9 gives the clip's length, 2.
INSTANTIATE_TEST_SUITE_P(
    Places, PlaceTest,
    ::testing::Values(PlaceCase{"fromStart", 0.0, {}, 0.1}, PlaceCase{"fromMiddle", 1.2, {}, 1.3},
                      PlaceCase{"fromBeforeStart", -3.0, {}, 0.1}, PlaceCase{"seekForward", 0.0, 1.5, 1.5},
                      PlaceCase{"seekBack", 1.0, 0.25, 0.25}, PlaceCase{"seekBeforeStart", 1.0, -1.0, 0.0},
                      PlaceCase{"seekPastEnd", 0.0, 9.0, 2.0}),
    [](const auto& info) { return info.param.label; });

TEST_F(LoopbackTest, PlayReplacesTheVoicesClip) {
    const auto voice = mixer.playing(1.0);
    mixer.mix(0.5);
    mixer.al().play(voice, tone("other", 3.0), 0.0);
    // By now 1.2 s have been mixed, beyond the end of the 1 s clip that was replaced. The place
    // counts only the 0.7 s since the second start.
    mixer.mix(0.7);
    EXPECT_TRUE(mixer.al().isPlaying(voice)) << "the first clip's end does not stop the second";
    EXPECT_NEAR(mixer.al().position(voice), 0.7, PlaceTolerance);
}

TEST_F(LoopbackTest, OneShotsOverlapBesideTheVoiceAndStopWithIt) {
    const auto voice = mixer.al().createVoice();
    const auto other = mixer.al().createVoice();
    mixer.al().playOneShot(voice, tone("pop", 1.0), 1.0f);
    // The same sound again on the same voice is added to the first, not put in its place, hence
    // the count of two.
    mixer.al().playOneShot(voice, tone("pop", 1.0), 1.0f);
    mixer.al().playOneShot(other, tone("ding", 1.0), 1.0f);
    EXPECT_GT(mixer.hear(0.1), Audible);
    EXPECT_EQ(mixer.al().oneShotCount(voice), 2u);
    EXPECT_FALSE(mixer.al().isPlaying(voice)) << "one-shots are not the voice's own clip";

    mixer.al().stopOneShots(voice);
    EXPECT_EQ(mixer.al().oneShotCount(voice), 0u);
    EXPECT_EQ(mixer.al().oneShotCount(other), 1u) << "another voice's one-shot carries on";
    // The first voice still exists, but its one-shots were stopped above, so the mix falls silent
    // once this voice's last one ends.
    mixer.al().destroyVoice(other);
    EXPECT_LT(mixer.hear(0.1), Silent) << "destroying a voice ends its one-shots";
}

TEST_F(LoopbackTest, OneShotsCarryOnThroughTheVoicesOwnPlayAndStop) {
    const auto voice = mixer.al().createVoice();
    mixer.al().playOneShot(voice, tone("pop", 1.0), 1.0f);
    mixer.al().play(voice, tone("music", 1.0), 0.0);
    // Stopping the voice ends only its own clip; the one-shot, with 0.8 s still to run after this
    // stretch, is heard on its own.
    mixer.al().stop(voice);
    mixer.mix(0.1);
    EXPECT_EQ(mixer.al().oneShotCount(voice), 1u);
    EXPECT_GT(mixer.hear(0.1), Audible);
}

TEST_F(LoopbackTest, OneShotsFollowTheVoicesPauseAndPitch) {
    const auto voice = mixer.al().createVoice();
    mixer.al().setPitch(voice, 2.0f);
    mixer.al().playOneShot(voice, tone("pop", 0.6), 1.0f);
    // At pitch 2 this uses 0.2 s of the 0.6 s clip. The 0.4 s left would last just 0.2 s of
    // mixing, so the one-shot outlives the next half second only by being held.
    mixer.mix(0.1);
    mixer.al().pause(voice);
    EXPECT_LT(mixer.hear(0.5), Silent);
    EXPECT_EQ(mixer.al().oneShotCount(voice), 1u) << "a paused one-shot is still sounding";
    mixer.al().resume(voice);
    EXPECT_GT(mixer.hear(0.05), Audible);
    EXPECT_EQ(mixer.al().oneShotCount(voice), 1u) << "0.3 s of it left";
    mixer.mix(0.2);  // 0.25 s of mixing at pitch 2 is more than the 0.4 s left
    EXPECT_EQ(mixer.al().oneShotCount(voice), 0u);
}

// Loudness of the left and right channels of interleaved stereo.
struct Sides {
    double left = 0.0, right = 0.0;
};
Sides sidesOf(const std::vector<float>& stereo) {
    std::vector<float> left, right;
    // Left samples have even indices and right ones odd. Writing the limit as i + 1 < size() also
    // copes with an empty buffer, where size() - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        left.push_back(stereo[i]);
        right.push_back(stereo[i + 1]);
    }
    return {rms(left), rms(right)};
}

struct PanCase {
    std::string label;
    float pan;
    double leftOverRight;  // the least (or, below 1, the most) left loudness / right loudness
    friend void PrintTo(const PanCase& c, std::ostream* out) { *out << c.label; }
};

using PanTest = LoopbackCaseTest<PanCase>;

TEST_P(PanTest, AVoiceAndItsOneShotsSoundWhereItIsPannedAndFollowAMove) {
    const PanCase& c = GetParam();
    const auto voice = mixer.playing(2.0);
    // One voice is panned while already sounding, the other before its one-shot starts, so both
    // orders are covered.
    mixer.al().setPan(voice, c.pan);
    const auto shots = mixer.al().createVoice();
    mixer.al().setPan(shots, c.pan);
    mixer.al().playOneShot(shots, tone("pop", 2.0, 22050, 660.0), 1.0f);
    mixer.mix(0.05);  // the mixer glides to a new place over its first few updates
    const Sides both = sidesOf(mixer.mix(0.2));
    // With the voice's own clip gone, the next stretch measures the one-shot's side alone.
    mixer.al().stop(voice);
    const Sides oneShot = sidesOf(mixer.mix(0.2));

    for (const Sides& heard : {both, oneShot}) {
        ASSERT_GT(heard.left + heard.right, Audible);
        // The floor prevents a division by zero when the right side is completely silent.
        const double ratio = heard.left / std::max(heard.right, 1e-9);
        if (c.leftOverRight >= 1.0) {
            EXPECT_GE(ratio, c.leftOverRight);
        } else {
            EXPECT_LE(ratio, c.leftOverRight);
        }
    }

    mixer.al().setPan(shots, -c.pan);  // a sounding one-shot follows its voice across
    mixer.mix(0.05);
    const Sides moved = sidesOf(mixer.mix(0.2));
    // Compares which side is louder before and after, not by how much. Only the one-shot is still
    // sounding, so the change of side is its own.
    EXPECT_EQ(moved.left > moved.right, both.right > both.left) << "swapped sides";
}

INSTANTIATE_TEST_SUITE_P(Pans, PanTest,
                         ::testing::Values(PanCase{"left", -1.0f, 3.0}, PanCase{"right", 1.0f, 1.0 / 3.0},
                                           PanCase{"leftBeyondTheEdgeIsClamped", -7.0f, 3.0},
                                           PanCase{"halfRight", 0.5f, 0.85}),
                         [](const auto& info) { return info.param.label; });

TEST_F(LoopbackTest, AnUnpannedVoiceSoundsTheSameOnBothSides) {
    // The returned voice is not kept; it goes on playing inside the backend without its handle.
    mixer.playing(1.0);
    mixer.mix(0.05);
    const Sides heard = sidesOf(mixer.mix(0.2));
    EXPECT_GT(heard.left, Audible);
    // The sides may differ by two hundredths of the left one's loudness.
    EXPECT_NEAR(heard.left, heard.right, heard.left * 0.02);
}

TEST(OpenAlOneShotPool, AFullPoolCutsTheOldestOneShot) {
    // Room for two one-shots, so the third request below has to push one out.
    Mixer mixer(2);
    ASSERT_TRUE(mixer.ready()) << mixer.error();
    const auto first = mixer.al().createVoice();
    const auto second = mixer.al().createVoice();
    mixer.al().playOneShot(first, tone("pop", 1.0), 1.0f);
    mixer.mix(0.05);
    mixer.al().playOneShot(second, tone("ding", 1.0), 1.0f);
    mixer.mix(0.05);
    // The pool is shared by the voices: the one-shot cut belongs to the first voice, which started
    // earliest, though the second voice asks for the room.
    mixer.al().playOneShot(second, tone("ding", 1.0), 1.0f);
    EXPECT_EQ(mixer.al().oneShotCount(first), 0u);
    EXPECT_EQ(mixer.al().oneShotCount(second), 2u);

    mixer.mix(1.0);
    mixer.al().playOneShot(first, tone("pop", 1.0), 1.0f);
    EXPECT_EQ(mixer.al().oneShotCount(first), 1u) << "finished one-shots free their place";
}

// Loudness relative to the same tone at full gain, measured once the mixer's gain ramp has settled.
struct GainCase {
    std::string label;
    bool oneShot;
    float voiceGain;
    float scale;
    // Voice gain times one-shot scale, so "oneShotBoth" expects 0.5 × 0.5 = 0.25.
    double expectRatio;
    friend void PrintTo(const GainCase& c, std::ostream* out) { *out << c.label; }
};

using GainTest = LoopbackCaseTest<GainCase>;

TEST_P(GainTest, LoudnessIsVoiceGainTimesScaleAndFollowsChanges) {
    const GainCase& c = GetParam();
    const auto voice = mixer.al().createVoice();
    // Starts the sound in the way the case asks for. The scale reaches one-shots only, which is
    // why the rows for a voice's own clip keep it at 1.
    const auto start = [&](float scale) {
        if (c.oneShot)
            mixer.al().playOneShot(voice, tone("sound", 2.0), scale);
        else
            mixer.al().play(voice, tone("sound", 2.0), 0.0);
    };
    // The reference is taken before setGain is called, at the gain a new voice starts with.
    start(1.0f);
    mixer.mix(0.05);
    const double full = mixer.hear(0.1);
    // Both kinds are stopped because the case may have started either; a leftover sound would add
    // to the second measurement.
    mixer.al().stopOneShots(voice);
    mixer.al().stop(voice);

    start(c.scale);
    mixer.al().setGain(voice, c.voiceGain);  // after the start: a sounding voice follows its gain
    mixer.mix(0.05);
    // Dividing by the reference removes the tone's own level, so the expected ratios do not depend
    // on how loud the tone is.
    EXPECT_NEAR(mixer.hear(0.1) / full, c.expectRatio, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Gains, GainTest,
                         ::testing::Values(GainCase{"voiceHalf", false, 0.5f, 1.0f, 0.5},
                                           GainCase{"voiceMuted", false, 0.0f, 1.0f, 0.0},
                                           GainCase{"oneShotVoiceHalf", true, 0.5f, 1.0f, 0.5},
                                           GainCase{"oneShotScaleHalf", true, 1.0f, 0.5f, 0.5},
                                           GainCase{"oneShotBoth", true, 0.5f, 0.5f, 0.25},
                                           GainCase{"oneShotScaleZero", true, 1.0f, 0.0f, 0.0}),
                         [](const auto& info) { return info.param.label; });

TEST_F(LoopbackTest, SoundsStayCentredWhereverTheListenerIs) {
    // Seen from there, a sound fixed at the world's origin would lie 50 units to the listener's
    // left and reach the two sides unequally.
    alListener3f(AL_POSITION, 50.0f, 0.0f, 0.0f);  // mixer.al() made its context current
    const auto voice = mixer.playing(1.0);
    mixer.al().playOneShot(voice, tone("pop", 1.0), 1.0f);
    const auto out = mixer.mix(0.2);
    std::vector<float> left;
    std::vector<float> right;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        left.push_back(out[i]);
        right.push_back(out[i + 1]);
    }
    EXPECT_GT(rms(left), Audible);
    EXPECT_NEAR(rms(left), rms(right), 1e-4);
}

TEST_F(LoopbackTest, EachClipIsUploadedOnceWhetherPreloadedOrPlayed) {
    const auto music = tone("music", 0.5);
    const auto pop = tone("pop", 0.1);
    EXPECT_TRUE(mixer.al().preload(music));
    // Preloading a clip that is already held succeeds again and uploads nothing more.
    EXPECT_TRUE(mixer.al().preload(music));
    const auto voice = mixer.al().createVoice();
    const auto other = mixer.al().createVoice();
    mixer.al().play(voice, music, 0.0);
    mixer.al().play(other, music, 0.0);
    mixer.al().playOneShot(voice, music, 1.0f);
    // Two preloads, two plays and a one-shot of the same clip have together made one upload.
    EXPECT_EQ(mixer.al().uploadedClipCount(), 1u);
    // This clip was not preloaded, so its first playing uploads it.
    mixer.al().playOneShot(voice, pop, 1.0f);
    EXPECT_EQ(mixer.al().uploadedClipCount(), 2u);
    EXPECT_GT(mixer.hear(0.05), Audible);
}

// A clip that cannot be played. The rows cover one without samples and one that has samples but a
// sample rate of 0.
struct UnplayableCase {
    std::string label;
    std::shared_ptr<const AudioClip> clip;
    friend void PrintTo(const UnplayableCase& c, std::ostream* out) { *out << c.label; }
};

using UnplayableTest = LoopbackCaseTest<UnplayableCase>;

TEST_P(UnplayableTest, ClipTheMixerCannotHoldIsRefusedQuietly) {
    const auto& clip = GetParam().clip;
    EXPECT_FALSE(mixer.al().preload(clip));
    const auto voice = mixer.al().createVoice();
    mixer.al().play(voice, clip, 0.0);
    mixer.al().playOneShot(voice, clip, 1.0f);
    // The refused play leaves the voice without a clip, and seeking on it must do no harm.
    mixer.al().seek(voice, 0.5);
    EXPECT_FALSE(mixer.al().isPlaying(voice));
    EXPECT_EQ(mixer.al().oneShotCount(voice), 0u);
    EXPECT_LT(mixer.hear(0.05), Silent);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, UnplayableTest,
    ::testing::Values(UnplayableCase{"empty", std::make_shared<const AudioClip>("empty", 22050,
                                                                                std::vector<std::int16_t>{})},
                      UnplayableCase{
                          "noRate", std::make_shared<const AudioClip>("noRate", 0,
                                                                      std::vector<std::int16_t>(100, 1000))}),
    [](const auto& info) { return info.param.label; });

struct EventCase {
    std::string label;
    // Run with the test's backend and a newly created voice; each row supplies its own calls.
    std::function<void(OpenAlBackend&, AudioBackend::Voice)> request;
    // The names expected in the log, in the order the clips were started.
    std::vector<std::string> sounds;
    friend void PrintTo(const EventCase& c, std::ostream* out) { *out << c.label; }
};

using EventTest = LoopbackCaseTest<EventCase>;

TEST_P(EventTest, SoundEventForEveryClipStarted) {
    EventLog events;
    mixer.al().setEventLog(&events);
    // Nothing is mixed before the log is read, so the event must be written when the clip is
    // requested, not once it is heard.
    GetParam().request(mixer.al(), mixer.al().createVoice());
    std::vector<std::string> names;
    for (const auto& entry : events.entriesOfType("sound")) names.push_back(entry.at("name"));
    EXPECT_EQ(names, GetParam().sounds);
}

// Two equal one-shots give two events, while a request that starts nothing, for want of a voice or
// a clip, gives none.
INSTANTIATE_TEST_SUITE_P(Requests, EventTest,
                         ::testing::Values(EventCase{"play",
                                                     [](OpenAlBackend& al, auto voice) {
                                                         al.play(voice, tone("Music1", 0.1), 0.0);
                                                     },
                                                     {"Music1"}},
                                           EventCase{"oneShot",
                                                     [](OpenAlBackend& al, auto voice) {
                                                         al.playOneShot(voice, tone("UICLICK", 0.1), 1);
                                                     },
                                                     {"UICLICK"}},
                                           EventCase{"oneShotsOverlap",
                                                     [](OpenAlBackend& al, auto voice) {
                                                         al.playOneShot(voice, tone("Hit", 0.1), 1);
                                                         al.playOneShot(voice, tone("Hit", 0.1), 1);
                                                     },
                                                     {"Hit", "Hit"}},
                                           EventCase{"unknownVoice",
                                                     [](OpenAlBackend& al, auto voice) {
                                                         // The backend has created a single voice, so this
                                                         // number belongs to none.
                                                         al.play(voice + 7, tone("Music1", 0.1), 0.0);
                                                         al.playOneShot(AudioBackend::NoVoice,
                                                                        tone("UICLICK", 0.1), 1);
                                                     },
                                                     {}},
                                           EventCase{"noClip",
                                                     [](OpenAlBackend& al, auto voice) {
                                                         al.play(voice, nullptr, 0.0);
                                                         al.playOneShot(voice, nullptr, 1);
                                                     },
                                                     {}},
                                           EventCase{"destroyedVoice",
                                                     [](OpenAlBackend& al, auto voice) {
                                                         // A handle must stop working once its voice is
                                                         // destroyed, so the play that follows leaves no
                                                         // event.
                                                         al.destroyVoice(voice);
                                                         al.play(voice, tone("Music1", 0.1), 0.0);
                                                     },
                                                     {}}),
                         [](const auto& info) { return info.param.label; });

TEST_F(LoopbackTest, CallsOnUnknownVoicesAreIgnored) {
    // Only one voice has been created, so a number 100 above it matches none.
    const auto ghost = mixer.al().createVoice() + 100;
    mixer.al().stop(ghost);
    mixer.al().stopOneShots(ghost);
    mixer.al().seek(ghost, 1.0);
    mixer.al().setGain(ghost, 0.5f);
    mixer.al().setPitch(ghost, 2.0f);
    mixer.al().setLoop(ghost, true);
    mixer.al().pause(ghost);
    mixer.al().resume(ghost);
    mixer.al().destroyVoice(ghost);
    // Questions about an unknown voice get the answers of an idle one: not playing, at 0, with no
    // one-shots.
    EXPECT_FALSE(mixer.al().isPlaying(ghost));
    EXPECT_EQ(mixer.al().position(ghost), 0.0);
    EXPECT_EQ(mixer.al().oneShotCount(ghost), 0u);
}

TEST(OpenAlBackends, TwoBackendsKeepTheirOwnSounds) {
    Mixer quiet;
    Mixer loud;
    ASSERT_TRUE(quiet.ready() && loud.ready()) << quiet.error() << loud.error();
    const auto voice = loud.playing(1.0);
    const auto idle = quiet.al().createVoice();
    // OpenAL has one current context for the whole process, and the loud backend was opened last.
    // Each backend therefore has to select its own context before working; otherwise the quiet one
    // would act on the other's sounds.
    EXPECT_LT(quiet.hear(0.1), Silent);
    EXPECT_GT(loud.hear(0.1), Audible);
    EXPECT_TRUE(loud.al().isPlaying(voice));
    EXPECT_FALSE(quiet.al().isPlaying(idle));
}

TEST(OpenAlBackends, MissingDeviceIsAnErrorNotACrash) {
    // Failure is reported in the returned value: it tests as false and carries a message.
    const auto opened = OpenAlBackend::open("no such sound device");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(opened.error.empty());
    EXPECT_FALSE(OpenAlBackend::openLoopback(0)) << "a loopback needs a sample rate";
}

}  // namespace
