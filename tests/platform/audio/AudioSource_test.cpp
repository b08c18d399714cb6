/*
 * Checks how an audio channel turns play requests, pitch, looping, gating and seeking into
 * playback on a backend that runs on simulated time. The fixture wires an event log, a backend and
 * a scene together, and its run() steps the scene and then the backend, so positions follow from
 * the step sizes. Three of the tests are tables that send labelled cases through one body; the
 * others walk through a longer story step by step. Results are read from two sides: the source's
 * own time and playing state, and the voices and logged sounds of the backend.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/headless/NullAudioBackend.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/system/EventLog.h"

namespace {
using namespace engine;

// A scene with one channel on the null backend, stepped the way the headless loop steps them.
class AudioFixture {
public:
    // The log and the backend are connected before the channel is added, so whatever it plays can
    // reach both. The channel hangs under holder so that a test can switch off the parent and
    // leave the channel's own flags alone.
    AudioFixture() {
        backend.setEventLog(&events);
        services.audio = &backend;
        holder = &scene.CreateObject("holder");
        source = &scene.CreateObject("channel", holder).AddComponent<AudioSource>();
        scene.begin();
    }
    // The scene goes first in each step, so a flag changed between two runs is seen by the scene
    // before the backend moves time on. run(1.0) makes 20 steps of 0.05.
    void run(double seconds, float delta = 0.05f) {
        // The margin keeps rounding in the summed steps from adding one step too many. A span that
        // is no whole number of steps runs over: 0.12 takes three steps, 0.15 in all.
        for (double t = 0.0; t < seconds - 1e-6; t += delta) {
            scene.frame(delta);
            backend.update(delta);
        }
    }
    // Names come back in log order with repeats kept, so a comparison also catches a sound played
    // twice.
    std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> names;
        for (const auto& entry : events.entriesOfType("sound")) names.push_back(entry.at("name"));
        return names;
    }

    // Declared before the backend that points to it: members are destroyed in reverse order, so
    // the log goes last.
    EventLog events;
    NullAudioBackend backend;  // outlives the scene
    Services services;
    Scene scene{services};
    SceneObject* holder = nullptr;
    AudioSource* source = nullptr;
};

struct PlaybackCase {
    std::string label;
    float clipLength;
    float pitch;
    bool loop;
    double seconds;
    // A position within the clip, not elapsed time: seconds × pitch, less the whole clip lengths
    // passed when looping.
    float expectedTime;
    bool expectedPlaying;
    friend void PrintTo(const PlaybackCase& c, std::ostream* out) { *out << c.label; }
};

class AudioPlaybackTest : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(AudioPlaybackTest, PositionFollowsGameTimeTimesPitch) {
    const PlaybackCase& c = GetParam();
    AudioFixture f;
    f.source->setClip(AudioClip::silent("music", c.clipLength));
    f.source->setPitch(c.pitch);
    f.source->setLoop(c.loop);
    f.source->Play();
    f.run(c.seconds);
    EXPECT_NEAR(f.source->time(), c.expectedTime, 1e-3);
    EXPECT_EQ(f.source->isPlaying(), c.expectedPlaying);
}

// loopWrapsFast runs 1.2 s at pitch 3, which is 3.6 s of a 1 s clip, so it stands at 0.6 in its
// fourth round. Pitch 0 still counts as playing, while reaching the end without a loop goes back
// to 0 and stops.
INSTANTIATE_TEST_SUITE_P(
    Clips, AudioPlaybackTest,
    ::testing::Values(PlaybackCase{"normal", 10.0f, 1.0f, false, 1.0, 1.0f, true},
                      PlaybackCase{"doublePitch", 10.0f, 2.0f, false, 1.0, 2.0f, true},
                      PlaybackCase{"halfPitch", 10.0f, 0.5f, false, 1.0, 0.5f, true},
                      PlaybackCase{"pitchZeroHolds", 10.0f, 0.0f, false, 1.0, 0.0f, true},
                      PlaybackCase{"loopWraps", 1.0f, 1.0f, true, 1.5, 0.5f, true},
                      PlaybackCase{"loopWrapsFast", 1.0f, 3.0f, true, 1.2, 0.6f, true},
                      PlaybackCase{"endStopsAndRewinds", 1.0f, 1.0f, false, 1.5, 0.0f, false}),
    [](const auto& info) { return info.param.label; });

struct GateCase {
    std::string label;
    // Called with false to close the channel and with true to open it again; each case does so at
    // a different level, and the outcome must be the same.
    std::function<void(AudioFixture&, bool open)> gate;
    friend void PrintTo(const GateCase& c, std::ostream* out) { *out << c.label; }
};

class AudioGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(AudioGateTest, ClosedChannelIsSilentAndPausedThenResumes) {
    AudioFixture f;
    f.source->setClip(AudioClip::silent("music", 10.0f));
    f.source->Play();
    f.source->PlayOneShot(AudioClip::silent("pop", 1.2f));
    f.run(1.0);

    GetParam().gate(f, false);
    // The one-shot has 0.2 s left when the gate closes, so after a closed second it would be gone
    // if its time had gone on running.
    f.run(1.0);
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_NEAR(f.source->time(), 1.0f, 1e-3) << "the clip holds its place";
    EXPECT_EQ(f.source->oneShotCount(), 1u) << "the one-shot holds its place too";
    EXPECT_TRUE(f.backend.find(f.source->voice())->paused);

    GetParam().gate(f, true);
    // Half a second is more than the 0.2 s the one-shot still needs, and it takes the clip from
    // 1.0 to 1.5.
    f.run(0.5);
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_NEAR(f.source->time(), 1.5f, 1e-3);
    EXPECT_EQ(f.source->oneShotCount(), 0u) << "the one-shot finished after resuming";
}

INSTANTIATE_TEST_SUITE_P(
    Gates, AudioGateTest,
    ::testing::Values(
        GateCase{"componentDisabled", [](AudioFixture& f, bool open) { f.source->enabled = open; }},
        GateCase{"objectInactive", [](AudioFixture& f, bool open) { f.source->object().SetActive(open); }},
        GateCase{"parentInactive", [](AudioFixture& f, bool open) { f.holder->SetActive(open); }}),
    [](const auto& info) { return info.param.label; });

struct RequestCase {
    std::string label;
    std::function<void(AudioFixture&)> request;
    // The exact list expected in the log; empty means the request must leave no sound event at
    // all.
    std::vector<std::string> sounds;
    friend void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.label; }
};

class AudioEventTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(AudioEventTest, SoundEventOnlyWhenReallyPlayed) {
    AudioFixture f;
    GetParam().request(f);
    EXPECT_EQ(f.soundsPlayed(), GetParam().sounds);
}

const auto click = AudioClip::silent("UICLICK", 0.2f);

INSTANTIATE_TEST_SUITE_P(
    Requests, AudioEventTest,
    ::testing::Values(
        RequestCase{"play",
                    [](AudioFixture& f) {
                        f.source->setClip(click);
                        f.source->Play();
                    },
                    {"UICLICK"}},
        RequestCase{"oneShot", [](AudioFixture& f) { f.source->PlayOneShot(click, 0.5f); }, {"UICLICK"}},
        RequestCase{"playWithoutClip", [](AudioFixture& f) { f.source->Play(); }, {}},
        RequestCase{"oneShotWithoutClip", [](AudioFixture& f) { f.source->PlayOneShot(nullptr); }, {}},
        RequestCase{"playDisabled",
                    [](AudioFixture& f) {
                        f.source->setClip(click);
                        f.source->enabled = false;
                        // A request made while disabled is dropped, not kept for later: the steps
                        // after enabling would bring out a delayed start.
                        f.source->Play();
                        f.source->enabled = true;
                        f.run(0.1);
                    },
                    {}},
        RequestCase{"oneShotOnInactiveObject",
                    [](AudioFixture& f) {
                        f.holder->SetActive(false);
                        f.source->PlayOneShot(click);
                        // The parent is active again before the steps run, so a one-shot that had
                        // merely been waiting would show up in the log.
                        f.holder->SetActive(true);
                        f.run(0.1);
                    },
                    {}},
        RequestCase{"onTemplate",
                    [](AudioFixture& f) {
                        // A component on a template takes the same calls as a live one but must
                        // play nothing, neither clip nor one-shot.
                        auto& prefab = f.scene.CreateTemplate("prefab").AddComponent<AudioSource>();
                        prefab.setClip(click);
                        prefab.Play();
                        prefab.PlayOneShot(click);
                    },
                    {}},
        RequestCase{"resumingIsNotPlaying",
                    [](AudioFixture& f) {
                        f.source->setClip(click);
                        f.source->Play();
                        f.source->enabled = false;
                        f.run(0.1);
                        // Going on after a pause is no new play, so the log keeps the single entry
                        // from Play().
                        f.source->enabled = true;
                        f.run(0.1);
                    },
                    {"UICLICK"}}),
    [](const auto& info) { return info.param.label; });

TEST(AudioSourceTest, OneShotsOverlapBesideTheClipAndStopEndsThemAll) {
    AudioFixture f;
    f.source->setClip(AudioClip::silent("music", 10.0f));
    f.source->setVolume(0.8f);
    f.source->Play();
    f.source->PlayOneShot(AudioClip::silent("metal", 0.5f), 0.5f);
    f.run(0.2);
    // Starts at 0.2 while metal is still sounding, so both are counted.
    f.source->PlayOneShot(AudioClip::silent("pop", 0.5f));
    EXPECT_EQ(f.source->oneShotCount(), 2u);
    const auto* voice = f.backend.find(f.source->voice());
    // The source's volume sits on the voice and a one-shot's scale is kept apart from it, so 0.8
    // and 0.5 are not multiplied here.
    EXPECT_FLOAT_EQ(voice->gain, 0.8f);
    EXPECT_FLOAT_EQ(voice->oneShots[0].volumeScale, 0.5f);
    EXPECT_EQ(voice->clip->name(), "music") << "one-shots leave the clip alone";

    f.run(0.4);  // metal ended at 0.5, pop goes on to 0.7
    EXPECT_EQ(f.source->oneShotCount(), 1u);
    EXPECT_NEAR(f.source->time(), 0.6f, 1e-3);

    f.source->Stop();
    EXPECT_EQ(f.source->oneShotCount(), 0u);
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_EQ(f.source->time(), 0.0f);
    EXPECT_EQ(f.soundsPlayed(), (std::vector<std::string>{"music", "metal", "pop"}));
}

TEST(AudioSourceTest, SetTimeMovesThePlayingClipOrWhereTheNextPlayStarts) {
    AudioFixture f;
    EXPECT_EQ(f.source->time(), 0.0f) << "no clip reports 0";
    f.source->setClip(AudioClip::silent("fc01", 47.352f));
    f.source->Play();
    // Moving a playing clip doesn't stop it: half a second on from 12.5 gives 13.0.
    f.source->setTime(12.5f);
    f.run(0.5);
    EXPECT_NEAR(f.source->time(), 13.0f, 1e-3);

    f.source->setTime(100.0f);
    EXPECT_NEAR(f.source->time(), 47.352f, 1e-3) << "clamped into the clip";
    f.source->Play();
    EXPECT_EQ(f.source->time(), 0.0f) << "playing again restarts";

    f.source->Stop();
    // Set while stopped, the position is kept for the next Play(), which goes on from 3.0 to 3.5.
    // Set while playing, as with 100 above, it is forgotten by the next Play().
    f.source->setTime(3.0f);
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_EQ(f.source->time(), 3.0f);
    f.source->Play();
    f.run(0.5);
    EXPECT_NEAR(f.source->time(), 3.5f, 1e-3);

    f.source->setClip(AudioClip::silent("fc02", 47.352f));
    EXPECT_FALSE(f.source->isPlaying()) << "a new clip stops the old one";
    EXPECT_EQ(f.source->time(), 0.0f);
}

// The template's own source must stay without a voice even though its copy plays. Pitch 2 over
// 0.25 s puts the copy at 0.5.
TEST(AudioSourceTest, CopiesPlayOnTheirOwnVoiceAndDestroyedChannelsReleaseIt) {
    AudioFixture f;
    SceneObject& prefab = f.scene.CreateTemplate("prefab");
    auto& original = prefab.AddComponent<AudioSource>();
    original.setClip(AudioClip::silent("win1", 1.0f));
    original.setPitch(2.0f);
    SceneObject& copy = f.scene.Instantiate(prefab);
    auto& copied = copy.RequireComponent<AudioSource>();
    copied.Play();
    f.run(0.25);
    EXPECT_NE(copied.voice(), AudioBackend::NoVoice);
    EXPECT_EQ(original.voice(), AudioBackend::NoVoice);
    EXPECT_NEAR(copied.time(), 0.5f, 1e-3) << "the copy keeps the pitch";

    // Only the difference is compared, so the test doesn't depend on how many voices the fixture's
    // own channel holds.
    const std::size_t voices = f.backend.voiceCount();
    f.scene.Destroy(copy);
    // One step passes between destroying the copy and counting, so the release is required by the
    // next frame rather than at once.
    f.run(0.05);
    EXPECT_EQ(f.backend.voiceCount(), voices - 1);
}

}  // namespace
