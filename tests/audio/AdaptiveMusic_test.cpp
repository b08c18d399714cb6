/*
 * Checks how the game's music moves between the lobby piece and the run variants over two
 * alternating channels. Sound::PlayMusic puts each new run variant on the channel that is not
 * sounding the run and scales the old position by the ratio of the two lengths, so the piece goes
 * on from the same place. Sound::isSecondaryAS decides which channel is next, and nearly every
 * test reads it directly or through current() and next(). Snapshots from musicSection() and
 * entries in the event log show what changed. The loader tests at the end use the plain fixture,
 * because they must control what is set before and after boot().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/SoundFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Fault.h"

namespace {

using holdfast::MusicState;
using holdfast::Params;
using holdfast::Sound;

// Lengths in seconds of one pass at each tempo. They have to equal the lengths in GameClips.cpp,
// since the expected positions are computed from these while the clips that really play take
// theirs from there.
constexpr double Neutral = 47.352;
constexpr double Slowed = 60.024;
constexpr double Speed = 32.496;

class AdaptiveMusicTest : public audiotest::SoundFixture {
protected:
    // The base set-up has to come first; boot() then creates the channels and fills the
    // dictionaries, without which the first PlayMusic would have nothing to play on.
    void SetUp() override {
        SoundFixture::SetUp();
        boot();
    }
    // The channel that received the last run variant.
    static engine::AudioSource* current() {
        // The flag is flipped by each run switch, so it describes the next target rather than the
        // channel now sounding. After the first PlayMusic it is true and the variant is on
        // AS_Music; after the second it is false and the variant is on AS_Music2.
        return Sound::isSecondaryAS ? Sound::AS_Music : Sound::AS_Music2;
    }
    // The exact opposite of current(). Both answers change as soon as a run variant starts, so a
    // test that compares before and after has to keep the pointers.
    static engine::AudioSource* next() { return Sound::isSecondaryAS ? Sound::AS_Music2 : Sound::AS_Music; }
    // Plays a state and moves it to a place in the piece.
    static void playAt(MusicState state, float seconds) {
        Sound::PlayMusic(state);
        current()->setTime(seconds);
    }
};

struct CarryCase {
    std::string label;
    MusicState from;
    // Seconds into the outgoing variant, not a fraction of the piece.
    float at;
    MusicState to;
    std::string clip;
    // Lengths of the outgoing and incoming variants. Their ratio gives the expected position, and
    // toLength also tells which tempo flags should be set, so both must be one of the three
    // constants above.
    double fromLength;
    double toLength;
    // GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
    // bytes of the struct.
    friend void PrintTo(const CarryCase& c, std::ostream* out) { *out << c.label; }
};

class CarryOverTest : public AdaptiveMusicTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(CarryOverTest, TheNewVariantStartsAtTheSamePlaceInThePiece) {
    const CarryCase& c = GetParam();
    playAt(c.from, c.at);
    // Taken before the switch, because PlayMusic flips the flag and current() would afterwards
    // return the target.
    engine::AudioSource* outgoing = current();
    engine::AudioSource* target = next();
    const bool secondaryBefore = Sound::isSecondaryAS;
    // Drops the entry made by playAt, so that the single event expected below can only come from
    // the switch under test.
    events.clear();

    Sound::PlayMusic(c.to);

    // The same fraction of the piece, short of the very end of the new variant.
    const double place = std::min(c.at * c.toLength / c.fromLength, c.toLength - 0.1);
    EXPECT_EQ(target->clip()->name(), c.clip);
    EXPECT_TRUE(target->isPlaying());
    // Neutral to Slowed at 10 s gives 10 * 60.024 / 47.352, about 12.676 s. Neutral to Speed at
    // 47.3 s would give about 32.460 s, beyond the limit of 32.496 - 0.1, so 32.396 s is expected.
    // With equal lengths 47.3 s is held back to 47.252 s in the same way.
    EXPECT_NEAR(target->time(), place, 1e-3);
    EXPECT_FALSE(outgoing->isPlaying()) << "the switch is immediate, without a cross-fade";
    EXPECT_NE(Sound::isSecondaryAS, secondaryBefore);
    EXPECT_EQ(Sound::currentMusic, c.to);
    // Comparing doubles with == is exact here, as toLength is a copy of the very constant it is
    // compared with. For a neutral variant both flags must be false.
    EXPECT_EQ(Sound::currentSlowed, c.toLength == Slowed);
    EXPECT_EQ(Sound::currentSpeed, c.toLength == Speed);

    const auto music = musicEvents();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].at("state"), std::string(holdfast::toString(c.to)));
    EXPECT_EQ(music[0].at("clip"), c.clip);
    EXPECT_NEAR(music[0].at("position").get<double>(), place, 1e-3);
}

// The clip number cannot be worked out from the state by a fixed offset: the plain variant is fc01
// at the neutral tempo, fc08 when slowed and fc11 when fast. Each case therefore spells out its
// clip. The two clamped cases start 0.052 s before the end, inside the last 0.1 s that a new
// variant may not start in.
INSTANTIATE_TEST_SUITE_P(Tempos, CarryOverTest,
                         ::testing::Values(CarryCase{"NeutralToSlowed", MusicState::Neutral, 10.0f,
                                                     MusicState::Slowed, "fc08", Neutral, Slowed},
                                           CarryCase{"SlowedToSpeed", MusicState::Slowed, 30.0f,
                                                     MusicState::Speed, "fc11", Slowed, Speed},
                                           CarryCase{"NeutralToRichKeepsThePlace", MusicState::Neutral, 10.0f,
                                                     MusicState::Rich, "fc03", Neutral, Neutral},
                                           CarryCase{"NeutralToSpeed", MusicState::Neutral, 40.0f,
                                                     MusicState::RichSpeed, "fc10", Neutral, Speed},
                                           CarryCase{"SlowedToNeutral", MusicState::RichSlowed, 30.0f,
                                                     MusicState::Muffled, "fc02", Slowed, Neutral},
                                           CarryCase{"SpeedToNeutral", MusicState::MuffledSpeed, 20.0f,
                                                     MusicState::MuffledRich, "fc04", Speed, Neutral},
                                           CarryCase{"SpeedToSlowed", MusicState::Speed, 20.0f,
                                                     MusicState::MuffledSlowed, "fc05", Speed, Slowed},
                                           CarryCase{"SlowedToSlowed", MusicState::Slowed, 55.0f,
                                                     MusicState::MuffledRichSlowed, "fc07", Slowed, Slowed},
                                           CarryCase{"SpeedToSpeed", MusicState::RichSpeed, 12.5f,
                                                     MusicState::MuffledRichSpeed, "fc12", Speed, Speed},
                                           CarryCase{"ClampedAtTheEndOfAFasterVariant", MusicState::Neutral,
                                                     47.3f, MusicState::Speed, "fc11", Neutral, Speed},
                                           CarryCase{"ClampedAtTheEndOfTheSameTempo", MusicState::Neutral,
                                                     47.3f, MusicState::Rich, "fc03", Neutral, Neutral}),
                         [](const auto& info) { return info.param.label; });

// Here the position comes from elapsed scene time instead of setTime. Ten seconds of Neutral
// become 12.676 s of Slowed; after 17.32 s more the piece is at about 29.996 s, which becomes
// 16.239 s of Speed. The tolerances cover the rounded figures.
TEST_F(AdaptiveMusicTest, PlaceFollowsGameTimeAcrossSwitches) {
    Sound::PlayMusic(MusicState::Neutral);
    run(10.0);
    Sound::PlayMusic(MusicState::Slowed);
    EXPECT_NEAR(Sound::AS_Music2->time(), 12.68f, 0.005f);
    run(30.0 - 12.68);
    Sound::PlayMusic(MusicState::Speed);
    EXPECT_EQ(Sound::AS_Music->clip()->name(), "fc11");
    EXPECT_NEAR(Sound::AS_Music->time(), 16.24f, 0.01f);
}

// The lobby leaves the flag false, so the first run variant goes to AS_Music and takes its place
// from the empty AS_Music2. That is why the 5 s of lobby music are not carried into the run.
TEST_F(AdaptiveMusicTest, RunVariantsAlternateAndTheFirstAfterTheLobbyStartsAtTheTop) {
    Sound::LobbyMusic();
    run(5.0);
    Sound::PlayMusic(MusicState::Neutral);
    EXPECT_EQ(Sound::AS_Music->clip()->name(), "fc01") << "replaces the lobby piece";
    EXPECT_NEAR(Sound::AS_Music->time(), 0.0f, 1e-6f) << "AS_Music2 has no clip and reports 0";
    EXPECT_TRUE(Sound::isSecondaryAS);

    run(2.0);
    Sound::PlayMusic(MusicState::Rich);
    EXPECT_EQ(Sound::AS_Music2->clip()->name(), "fc03");
    // Neutral and Rich have the same length, so the 2 s carry over unscaled.
    EXPECT_NEAR(Sound::AS_Music2->time(), 2.0f, 1e-3f);
    EXPECT_FALSE(Sound::AS_Music->isPlaying());

    Sound::PlayMusic(MusicState::Muffled);
    EXPECT_EQ(Sound::AS_Music->clip()->name(), "fc02");
    EXPECT_FALSE(Sound::AS_Music2->isPlaying());
    EXPECT_TRUE(Sound::isSecondaryAS) << "the next one goes to AS_Music2 again";
}

class SameStateTest : public AdaptiveMusicTest, public ::testing::WithParamInterface<MusicState> {};

// The second of playing matters: it moves the position away from 0, so a restart would show up as
// a difference between the two snapshots.
TEST_P(SameStateTest, AskingForTheCurrentStateDoesNothingNotEvenARestart) {
    Sound::PlayMusic(GetParam());
    run(1.0);
    const nlohmann::json before = musicSection();
    const std::size_t reported = events.entries().size();
    Sound::PlayMusic(GetParam());
    EXPECT_EQ(musicSection(), before);
    EXPECT_EQ(events.entries().size(), reported);
}

INSTANTIATE_TEST_SUITE_P(States, SameStateTest,
                         ::testing::Values(MusicState::Lobby, MusicState::Neutral, MusicState::Slowed),
                         [](const auto& info) { return std::string(holdfast::toString(info.param)); });

// PlayMusic(None) is not a way to stop: only currentMusic changes, while the variant plays on and
// the flag keeps its value. The one music event counted is the start made by playAt. StopMusic is
// what silences the channels.
TEST_F(AdaptiveMusicTest, NoneForgetsTheStateAndLeavesTheChannelsAsTheyAre) {
    playAt(MusicState::Neutral, 3.0f);
    Sound::PlayMusic(MusicState::None);
    EXPECT_EQ(Sound::currentMusic, MusicState::None);
    EXPECT_TRUE(Sound::AS_Music->isPlaying());
    EXPECT_TRUE(Sound::isSecondaryAS);
    EXPECT_EQ(musicEvents().size(), 1u) << "nothing new sounds";
}

class LobbyTest : public AdaptiveMusicTest, public ::testing::WithParamInterface<int> {};

// The parameter is the number of the channel that carries the run. For 2, a second slowed variant
// moves it to AS_Music2; both states are slowed, so currentSlowed is true in either case when the
// lobby takes over.
TEST_P(LobbyTest, TheLobbyStartsFromTheTopOnTheFirstChannelWhicheverCarriedTheRun) {
    Sound::PlayMusic(MusicState::Slowed);
    if (GetParam() == 2) Sound::PlayMusic(MusicState::RichSlowed);  // now on AS_Music2
    run(4.0);
    Sound::PlayMusic(MusicState::Lobby);

    EXPECT_EQ(Sound::AS_Music->clip()->name(), "LobbyMusic");
    EXPECT_TRUE(Sound::AS_Music->isPlaying());
    EXPECT_NEAR(Sound::AS_Music->time(), 0.0f, 1e-6f);
    EXPECT_EQ(Sound::AS_Music2->clip(), nullptr);
    EXPECT_FALSE(Sound::AS_Music2->isPlaying());
    EXPECT_FALSE(Sound::isSecondaryAS);
    EXPECT_EQ(Sound::currentMusic, MusicState::Lobby);
    EXPECT_TRUE(Sound::currentSlowed) << "the lobby leaves the tempo flags alone";
    EXPECT_EQ(musicEvents().back().at("clip"), "LobbyMusic");
    EXPECT_EQ(musicEvents().back().at("position"), 0.0);
}

INSTANTIATE_TEST_SUITE_P(RunChannel, LobbyTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "RunOnChannel" + std::to_string(info.param); });

class MusicOffTest : public AdaptiveMusicTest, public ::testing::WithParamInterface<MusicState> {};

// The setting is tested ahead of everything else, so with music off even None does not clear the
// current state, and the variant already sounding is left to play on.
TEST_P(MusicOffTest, WithMusicOffARequestChangesNothing) {
    playAt(MusicState::Rich, 6.0f);
    Params::music = false;
    const nlohmann::json before = musicSection();
    const std::size_t reported = events.entries().size();
    Sound::PlayMusic(GetParam());
    EXPECT_EQ(musicSection(), before);
    EXPECT_EQ(events.entries().size(), reported);
}

INSTANTIATE_TEST_SUITE_P(States, MusicOffTest,
                         ::testing::Values(MusicState::None, MusicState::Lobby, MusicState::Neutral,
                                           MusicState::MuffledRichSpeed),
                         [](const auto& info) { return std::string(holdfast::toString(info.param)); });

// StopMusic clears both clips and resets the flag, which sends the next variant to AS_Music with
// an empty channel to read its place from. It therefore starts at 0 although currentSpeed is still
// true.
TEST_F(AdaptiveMusicTest, StopMusicSilencesBothChannelsAndTheNextRunStartsAtTheTop) {
    playAt(MusicState::Speed, 8.0f);
    Sound::StopMusic();
    for (const engine::AudioSource* channel : {Sound::AS_Music, Sound::AS_Music2}) {
        EXPECT_FALSE(channel->isPlaying());
        EXPECT_EQ(channel->clip(), nullptr);
    }
    EXPECT_EQ(Sound::currentMusic, MusicState::None);
    EXPECT_FALSE(Sound::isSecondaryAS);
    EXPECT_TRUE(Sound::currentSpeed) << "the tempo flags stay";
    // The whole event is compared, which also proves that a stop carries neither a clip nor a
    // position.
    EXPECT_EQ(musicEvents().back(),
              (nlohmann::json{{"t", scene.time()}, {"type", "music"}, {"state", "None"}}));

    const std::size_t reported = musicEvents().size();
    Sound::StopMusic();
    EXPECT_EQ(musicEvents().size(), reported) << "stopping silence reports nothing";

    Sound::PlayMusic(MusicState::Neutral);
    EXPECT_EQ(Sound::AS_Music->clip()->name(), "fc01");
    EXPECT_NEAR(Sound::AS_Music->time(), 0.0f, 1e-6f);
}

// The clip has to be looked up before the old channel is stopped or any state is written;
// otherwise the throw would leave the music half switched and the snapshots would differ.
TEST_F(AdaptiveMusicTest, AMissingVariantIsAFaultThatChangesNothing) {
    playAt(MusicState::Neutral, 3.0f);
    Sound::MusicDictionnary.erase("fc03");
    const nlohmann::json before = musicSection();
    EXPECT_THROW(Sound::PlayMusic(MusicState::Rich), engine::Fault);
    EXPECT_EQ(musicSection(), before);
}

// The request is accepted and currentMusic is updated, yet a disabled channel does not start, so
// no event is logged. currentMusic alone does not prove that music can be heard.
TEST_F(AdaptiveMusicTest, OnlyMusicThatReallyStartsIsReported) {
    Sound::AS_Music->enabled = false;  // as the music setting leaves a channel
    Sound::LobbyMusic();
    EXPECT_EQ(Sound::currentMusic, MusicState::Lobby);
    EXPECT_TRUE(musicEvents().empty());
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(AdaptiveMusicTest, MusicSwitchesAreMusicEventsNotSoundEvents) {
    Sound::LobbyMusic();
    Sound::PlayMusic(MusicState::Neutral);
    EXPECT_EQ(musicEvents().size(), 2u);
    EXPECT_TRUE(soundsPlayed().empty());
    Sound::PlaySound1(std::string("pop"));
    EXPECT_EQ(soundsPlayed().size(), 1u);
}

TEST_F(AdaptiveMusicTest, TheSnapshotShowsTheStateAndBothChannels) {
    playAt(MusicState::Neutral, 3.0f);
    Sound::PlayMusic(MusicState::Slowed);
    // Disabling the stopped channel makes the two "enabled" values differ, so a snapshot that
    // mixed up the channels would not match.
    Sound::AS_Music->enabled = false;
    nlohmann::json section = musicSection();
    const double place = section.at("AS_Music2").at("position").get<double>();
    EXPECT_NEAR(place, 3.0 * Slowed / Neutral, 1e-3);
    // The carried position, 3 * 60.024 / 47.352 or about 3.803 s, is a computed value and was
    // checked with a tolerance. It is removed so that the rest can be compared exactly.
    section["AS_Music2"].erase("position");
    EXPECT_EQ(section,
              (nlohmann::json{
                  {"currentMusic", "Slowed"},
                  {"currentSlowed", true},
                  {"currentSpeed", false},
                  {"isSecondaryAS", false},
                  {"AS_Music", {{"clip", "fc01"}, {"playing", false}, {"enabled", false}, {"position", 0.0}}},
                  {"AS_Music2", {{"clip", "fc08"}, {"playing", true}, {"enabled", true}}}}));
}

// The loader at boot: what the preferences and the profile say once the boot object is done.
struct LoaderCase {
    std::string label;
    bool music;
    // Copied to Params::profile.first; when true, the lobby stays silent even with music on.
    bool first;
    MusicState expected;
    friend void PrintTo(const LoaderCase& c, std::ostream* out) { *out << c.label; }
};

// Does not boot in SetUp, unlike AdaptiveMusicTest, since the moment of boot() relative to the
// boot object is what these tests vary.
class MusicLoaderTest : public audiotest::SoundFixture, public ::testing::WithParamInterface<LoaderCase> {};

// Goes through the loader's waits in order: first no Params::Instance, then an instance whose
// loaded flag is false. The preferences are written before loaded becomes true, because the loader
// reads them once and then ends.
TEST_P(MusicLoaderTest, TheLobbyStartsOnceTheBootObjectHasAppliedThePreferences) {
    const LoaderCase& c = GetParam();
    boot();
    run(0.1);
    EXPECT_EQ(Sound::currentMusic, MusicState::None) << "no boot object yet";
    Params::Instance = &bootObject;
    run(0.1);
    EXPECT_EQ(Sound::currentMusic, MusicState::None) << "preferences not applied yet";

    Params::music = c.music;
    Params::profile.first = c.first;
    bootObject.loaded = true;
    // One frame is enough for the loader to notice the flag and decide.
    run(FrameSeconds);
    EXPECT_EQ(Sound::currentMusic, c.expected);
    EXPECT_EQ(Sound::AS_Music->isPlaying(), c.expected == MusicState::Lobby);
    EXPECT_EQ(musicEvents().size(), c.expected == MusicState::Lobby ? 1u : 0u);

    // These values would now allow the lobby in the two silent cases too, so a loader still
    // waiting would start it and change currentMusic.
    Params::music = true;
    Params::profile.first = false;
    run(0.1);
    EXPECT_EQ(Sound::currentMusic, c.expected) << "the loader has ended";
}

INSTANTIATE_TEST_SUITE_P(Boot, MusicLoaderTest,
                         ::testing::Values(LoaderCase{"MusicOn", true, false, MusicState::Lobby},
                                           LoaderCase{"FirstLaunchIsSilent", true, true, MusicState::None},
                                           LoaderCase{"MusicOff", false, false, MusicState::None}),
                         [](const auto& info) { return info.param.label; });

// No frame is run after boot(): with everything ready beforehand the loader gets to its end during
// creation instead of waiting for the first update.
TEST_F(MusicLoaderTest, ABootObjectAlreadyDoneStartsTheLobbyDuringCreation) {
    Params::Instance = &bootObject;
    Params::profile.first = false;
    bootObject.loaded = true;
    boot();
    EXPECT_EQ(Sound::currentMusic, MusicState::Lobby);
    EXPECT_TRUE(Sound::AS_Music->isPlaying());
}

}  // namespace
