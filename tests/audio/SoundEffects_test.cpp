/*
 * Checks the sound effects: which channel each play operation uses, whether it sounds as a
 * one-shot or as the channel's own clip, and how the sound setting, pitch, stops and unknown names
 * affect it. One-shots overlap on their channel, while PlaySound2 and its variant replace the clip
 * and start again. The fixture boots the service, a test calls the static operations on Sound, and
 * the outcome is read from the channels and from the list of sounds played. Tests that need a
 * different starting point, with an extra clip or no service at all, do not use the booting
 * fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "audio/SoundFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Fault.h"
#include "platform/scene/SceneObject.h"

namespace {

using holdfast::Params;
using holdfast::Sound;

class SoundEffectsTest : public audiotest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        boot();
    }
    // The order is that of the components on the sound container, and the volume check below
    // relies on it by index. It returns the current pointers, so it must be called after boot().
    static std::vector<engine::AudioSource*> effectChannels() {
        return {Sound::AS_Sound, Sound::AS_Sound2, Sound::AS_1, Sound::AS_2, Sound::AS_3};
    }
    // What a channel sounds: its own clip (when playing) and its one-shots.
    std::size_t sounding(const engine::AudioSource* channel) const {
        // Both parts are needed: a one-shot does not make isPlaying() true, and a clip started on
        // the channel itself is not counted among the one-shots.
        return (channel->isPlaying() ? 1u : 0u) + channel->oneShotCount();
    }
};

// Two music and five effect channels make the seven. The vectors are compared in order, so
// creating the components in another sequence would fail here.
TEST_F(SoundEffectsTest, CreationBuildsSevenChannelsOnTwoContainersAndLoadsEveryClip) {
    engine::SceneObject& audioObject = *scene.Find("Audio");
    ASSERT_EQ(audioObject.childCount(), 2u);
    EXPECT_EQ(Sound::MusicContainer->name, "MusicContainer");
    EXPECT_EQ(Sound::SoundContainer->name, "FXContainer");
    EXPECT_EQ(Sound::MusicContainer->parent(), &audioObject);
    EXPECT_EQ(Sound::SoundContainer->parent(), &audioObject);
    EXPECT_EQ(Sound::MusicContainer->GetComponentsInChildren<engine::AudioSource>(),
              (std::vector<engine::AudioSource*>{Sound::AS_Music, Sound::AS_Music2}));
    EXPECT_EQ(Sound::SoundContainer->GetComponentsInChildren<engine::AudioSource>(), effectChannels());

    for (const engine::AudioSource* music : {Sound::AS_Music, Sound::AS_Music2}) {
        EXPECT_FLOAT_EQ(music->volume(), 0.8f);
        EXPECT_TRUE(music->loop());
    }
    // Second in the list is AS_Sound2, the only effect channel that is quieter than full volume.
    const std::vector<float> effectVolumes{1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < effectVolumes.size(); ++i) {
        EXPECT_FLOAT_EQ(effectChannels()[i]->volume(), effectVolumes[i]) << "channel " << i;
        EXPECT_FLOAT_EQ(effectChannels()[i]->pitch(), 1.0f) << "channel " << i;
    }

    EXPECT_TRUE(Params::soundloaded);
    EXPECT_EQ(Sound::SoundDictionnary.size(), audiotest::effectNames().size());
    // No run() has been called yet, so both dictionaries must be complete when boot() returns.
    EXPECT_EQ(Sound::MusicDictionnary.size(), audiotest::musicClips().size()) << "filled before any frame";
}

// One play operation: what it does, the channel it sounds on and whether as a one-shot.
struct EffectCase {
    std::string label;
    std::function<void()> play;
    // Points to the static variable and not to the channel, because the cases are built before any
    // test boots the service. The channel is read through it only inside the test.
    engine::AudioSource** channel;
    bool oneShot;
    float pitch;  // of the channel afterwards
    std::string clip;
    friend void PrintTo(const EffectCase& c, std::ostream* out) { *out << c.label; }
};

// A clip whose name is not in the effect list. It can only be played by handing over the clip
// itself, which shows that those overloads do not depend on the dictionary.
const std::shared_ptr<const engine::AudioClip>& sceneClip() {
    static const auto clip = engine::AudioClip::silent("swoosh", 0.3);
    return clip;
}

// Play1 to Play3 get a pitch other than 1, so a pitch that is not applied, or is applied with
// sound off, can be told from the default.
std::vector<EffectCase> effectCases() {
    return {
        {"PlaySound1ByName", [] { Sound::PlaySound1(std::string("pop")); }, &Sound::AS_Sound, true, 1.0f,
         "pop"},
        {"PlaySound1ByClip", [] { Sound::PlaySound1(sceneClip()); }, &Sound::AS_Sound, true, 1.0f, "swoosh"},
        {"PlaySound2ByName", [] { Sound::PlaySound2(std::string("UIOK")); }, &Sound::AS_Sound2, false, 1.0f,
         "UIOK"},
        {"PlaySound2ByClip", [] { Sound::PlaySound2(sceneClip()); }, &Sound::AS_Sound2, false, 1.0f,
         "swoosh"},
        {"StopandPlayByName", [] { Sound::PlaySound2StopandPlay(std::string("get1")); }, &Sound::AS_Sound2,
         false, 1.0f, "get1"},
        {"StopandPlayByClip", [] { Sound::PlaySound2StopandPlay(sceneClip()); }, &Sound::AS_Sound2, false,
         1.0f, "swoosh"},
        {"Play1", [] { Sound::Play1("winultime", 1.5f); }, &Sound::AS_1, true, 1.5f, "winultime"},
        {"Play2", [] { Sound::Play2("win1", 0.5f); }, &Sound::AS_2, true, 0.5f, "win1"},
        {"Play3", [] { Sound::Play3("win3", 2.0f); }, &Sound::AS_3, true, 2.0f, "win3"},
    };
}

class SoundGateTest : public SoundEffectsTest,
                      public ::testing::WithParamInterface<std::tuple<EffectCase, bool>> {};

// Runs each operation with the setting on and off. With sound off, Play1 at 1.5 must leave the
// pitch at 1, which shows that the setting is tested before the channel is touched at all.
TEST_P(SoundGateTest, EachEffectSoundsOnItsOwnChannelOnlyWhileSoundIsOn) {
    const auto& [c, soundOn] = GetParam();
    Params::sound = soundOn;
    c.play();

    engine::AudioSource* target = *c.channel;
    for (const engine::AudioSource* other : effectChannels()) {
        if (other == target) continue;
        EXPECT_EQ(sounding(other), 0u) << "only the operation's own channel sounds";
    }
    if (!soundOn) {
        EXPECT_EQ(sounding(target), 0u);
        EXPECT_TRUE(soundsPlayed().empty());
        EXPECT_FLOAT_EQ(target->pitch(), 1.0f) << "with sound off the pitch is not even set";
        return;
    }
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{c.clip}) << "one report per play, from the device";
    EXPECT_EQ(target->oneShotCount(), c.oneShot ? 1u : 0u);
    EXPECT_EQ(target->isPlaying(), !c.oneShot);
    EXPECT_FLOAT_EQ(target->pitch(), c.pitch);
    // A one-shot carries its own volume scale, whereas the other operations put their clip on the
    // channel, where it can be read back.
    if (c.oneShot) {
        EXPECT_FLOAT_EQ(voiceOf(target).oneShots.at(0).volumeScale, Sound::VolumeSounds);
    } else {
        EXPECT_EQ(target->clip()->name(), c.clip);
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, SoundGateTest,
                         ::testing::Combine(::testing::ValuesIn(effectCases()), ::testing::Bool()),
                         [](const auto& info) {
                             // The suffix keeps the two runs of one operation apart, as GoogleTest
                             // requires unique names within a suite.
                             return std::get<0>(info.param).label +
                                    (std::get<1>(info.param) ? "SoundOn" : "SoundOff");
                         });

struct MissingNameCase {
    std::string label;
    std::function<void()> play;
    bool faultsWithSoundOff;  // the name is looked up before the setting is tested
    friend void PrintTo(const MissingNameCase& c, std::ostream* out) { *out << c.label; }
};

class MissingNameTest : public SoundEffectsTest,
                        public ::testing::WithParamInterface<std::tuple<MissingNameCase, bool>> {};

// The two groups differ only with sound off: the PlaySound operations look up the name first and
// still throw, while Play1 to Play3 return before the lookup. With sound on, all six throw. In no
// case may a sound be reported.
TEST_P(MissingNameTest, AnUnknownNameIsAFaultWhereTheNameIsLookedUp) {
    const auto& [c, soundOn] = GetParam();
    Params::sound = soundOn;
    if (soundOn || c.faultsWithSoundOff)
        EXPECT_THROW(c.play(), engine::Fault);
    else
        EXPECT_NO_THROW(c.play());
    EXPECT_TRUE(soundsPlayed().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, MissingNameTest,
    ::testing::Combine(
        ::testing::Values(MissingNameCase{"PlaySound1", [] { Sound::PlaySound1(std::string("nope")); }, true},
                          MissingNameCase{"PlaySound2", [] { Sound::PlaySound2(std::string("nope")); }, true},
                          MissingNameCase{"StopandPlay",
                                          [] { Sound::PlaySound2StopandPlay(std::string("nope")); }, true},
                          MissingNameCase{"Play1", [] { Sound::Play1("nope"); }, false},
                          MissingNameCase{"Play2", [] { Sound::Play2("nope"); }, false},
                          MissingNameCase{"Play3", [] { Sound::Play3("nope"); }, false}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::get<0>(info.param).label + (std::get<1>(info.param) ? "SoundOn" : "SoundOff");
    });

struct DuplicateCase {
    std::string label;
    std::string folder;
    std::string name;
    // The address of the static dictionary is fixed, so it can be stored here although boot()
    // fills the dictionary later.
    const Sound::Dictionary* dictionary;
    float firstLength;
    friend void PrintTo(const DuplicateCase& c, std::ostream* out) { *out << c.label; }
};

// Built on the plain fixture, because the second clip has to be in the resources before boot()
// loads them.
class DuplicateClipTest : public audiotest::SoundFixture,
                          public ::testing::WithParamInterface<DuplicateCase> {};

// The added clip lasts 3 s, so the length tells which of the two was kept: 0.5 s for "pop" means
// the first one won. Inserting without overwriting gives this result; assigning by key would keep
// the last.
TEST_P(DuplicateClipTest, TwoClipsOfOneNameKeepTheFirstTheLoaderReturns) {
    const DuplicateCase& c = GetParam();
    resources.addClip(c.folder, engine::AudioClip::silent(c.name, 3.0));  // listed after the first one
    boot();
    EXPECT_FLOAT_EQ(c.dictionary->at(c.name)->length(), c.firstLength);
}

// The folders are written out and have to be the ones the service loads from, or the added clip
// would never compete with the first.
INSTANTIATE_TEST_SUITE_P(
    Folders, DuplicateClipTest,
    ::testing::Values(DuplicateCase{"Effects", "Sounds", "pop", &Sound::SoundDictionnary, 0.5f},
                      DuplicateCase{"Music", "Musics", "fc01", &Sound::MusicDictionnary, 47.352f}),
    [](const auto& info) { return info.param.label; });

TEST_F(SoundEffectsTest, QuickSuccessiveEffectsOverlap) {
    Sound::PlaySound1(std::string("pop"));
    run(0.1);
    Sound::PlaySound1(std::string("pop"));
    EXPECT_EQ(Sound::AS_Sound->oneShotCount(), 2u) << "the second does not cut the first";
    // The time is now 0.54 s. The first one-shot began at 0 and ended at 0.5 s; the second began
    // at 0.1 s and lasts until 0.6 s.
    run(0.44);
    EXPECT_EQ(Sound::AS_Sound->oneShotCount(), 1u) << "the first ends after its 0.5 s, the second sounds on";
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"pop", "pop"}));
}

struct RestartCase {
    std::string label;
    std::string first;
    std::string second;
    friend void PrintTo(const RestartCase& c, std::ostream* out) { *out << c.label; }
};

class SecondChannelTest : public SoundEffectsTest, public ::testing::WithParamInterface<RestartCase> {};

// The second call comes at 0.3 s, while the 0.5 s clip is still sounding, so a time of 0 can only
// come from a restart. The case with the same clip twice shows that an unchanged clip is not left
// to play on.
TEST_P(SecondChannelTest, PlayingAgainReplacesTheClipAndRestartsIt) {
    const RestartCase& c = GetParam();
    Sound::PlaySound2(c.first);
    run(0.3);
    ASSERT_NEAR(Sound::AS_Sound2->time(), 0.3f, 1e-3f);
    Sound::PlaySound2(c.second);
    EXPECT_EQ(Sound::AS_Sound2->clip()->name(), c.second);
    EXPECT_TRUE(Sound::AS_Sound2->isPlaying());
    EXPECT_FLOAT_EQ(Sound::AS_Sound2->time(), 0.0f);
    run(0.1);
    EXPECT_NEAR(Sound::AS_Sound2->time(), 0.1f, 1e-3f);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{c.first, c.second}));
}

INSTANTIATE_TEST_SUITE_P(Clips, SecondChannelTest,
                         ::testing::Values(RestartCase{"AnotherClip", "UIOK", "UICLICK"},
                                           RestartCase{"TheSameClip", "UICLICK", "UICLICK"}),
                         [](const auto& info) { return info.param.label; });

// At pitch 2 a 0.5 s clip lasts 0.25 s, so both one-shots are over at 0.3 s, including the one
// played directly without giving a pitch. Play2 works on another channel and is not affected: its
// clip has 0.2 s left after the same time.
TEST_F(SoundEffectsTest, APitchStaysOnItsChannelAndSetsTheRateOfItsOneShots) {
    Sound::Play1("pop", 2.0f);
    Sound::AS_1->PlayOneShot(Sound::SoundDictionnary.at("pop"));  // a later one-shot on the channel
    EXPECT_FLOAT_EQ(voiceOf(Sound::AS_1).pitch, 2.0f);
    run(0.3);
    EXPECT_EQ(Sound::AS_1->oneShotCount(), 0u) << "0.5 s clips at double rate are over after 0.3 s";
    Sound::Play2("pop");
    run(0.3);
    EXPECT_EQ(Sound::AS_2->oneShotCount(), 1u) << "at the default pitch the clip still sounds";
}

TEST_F(SoundEffectsTest, StopSoundSilencesEveryEffectChannelAndSparesTheMusic) {
    Sound::LobbyMusic();
    Sound::PlaySound1(std::string("pop"));
    Sound::PlaySound2(std::string("UIOK"));
    Sound::Play1("win1");
    Sound::Play2("win3");
    Sound::Play3("get1");
    // Makes sure that every channel is sounding beforehand, or the silence afterwards would prove
    // nothing. AS_Sound2 plays its own clip and the others one-shots, so StopSound has to end both
    // kinds.
    for (const engine::AudioSource* channel : effectChannels()) ASSERT_EQ(sounding(channel), 1u);

    Sound::StopSound();
    for (const engine::AudioSource* channel : effectChannels()) EXPECT_EQ(sounding(channel), 0u);
    EXPECT_TRUE(Sound::AS_Music->isPlaying());
    EXPECT_EQ(Sound::AS_Music->clip()->name(), "LobbyMusic");
}

struct StopCase {
    std::string label;
    void (*stop)();
    // Counted from 0, so AS_1 is index 0.
    std::size_t stopped;  // index among AS_1, AS_2, AS_3
    friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.label; }
};

class PitchedStopTest : public SoundEffectsTest, public ::testing::WithParamInterface<StopCase> {};

// All three channels play the same clip, so a stop that worked by clip name instead of by channel
// would silence more than one.
TEST_P(PitchedStopTest, EachStopSilencesOnlyItsChannel) {
    Sound::Play1("win1");
    Sound::Play2("win1");
    Sound::Play3("win1");
    GetParam().stop();
    const std::vector<engine::AudioSource*> pitched{Sound::AS_1, Sound::AS_2, Sound::AS_3};
    for (std::size_t i = 0; i < pitched.size(); ++i)
        EXPECT_EQ(sounding(pitched[i]), i == GetParam().stopped ? 0u : 1u) << "AS_" << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Channels, PitchedStopTest,
                         ::testing::Values(StopCase{"Stop1", &Sound::Stop1, 0},
                                           StopCase{"Stop2", &Sound::Stop2, 1},
                                           StopCase{"Stop3", &Sound::Stop3, 2}),
                         [](const auto& info) { return info.param.label; });

// Uses no fixture, so it has to clear the statics itself in case an earlier test left channels
// behind. Sound is switched on and "pop" is put in the dictionary by hand, so neither the setting
// nor an unknown name can be what decides the outcome: the fault comes from the absent channel.
TEST(SoundWithoutService, PlayingBeforeTheServiceExistsIsAFault) {
    holdfast::Sound::resetStatics();
    holdfast::Params::sound = true;
    holdfast::Sound::SoundDictionnary.emplace("pop", engine::AudioClip::silent("pop", 0.5));
    EXPECT_THROW(Sound::PlaySound1(std::string("pop")), engine::Fault);
    EXPECT_THROW(Sound::StopSound(), engine::Fault);
    EXPECT_THROW(Sound::StopMusic(), engine::Fault);
    // Removes the entry added above, so that the next test does not begin with a filled
    // dictionary.
    holdfast::Sound::resetStatics();
}

}  // namespace
