/*
 * Checks what a settings change leaves behind, in memory and in storage: the flags in Params, the
 * audio channels, the preference keys, the flush, and the saved profile for the finger and consent
 * choices. Each test starts from laterLaunch, which brings the game past its first launch and
 * empties the event and log records, so that what is counted afterwards comes from the test. The
 * tests then call the boot object's handlers by name, some of them as coroutines that need a
 * further frame. Results are compared with preferencesOnStorage or with the profile that a fresh
 * boot loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "BootFixture.h"
#include "persistence/ProfileFileStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Fault.h"

namespace {
using boottest::BootTest;
using holdfast::MusicState;
using holdfast::Params;
using holdfast::Sound;

// A key no setting change would write, so an untouched key shows through.
constexpr int Untouched = 7;

class PreferencesChangeTest : public BootTest {
protected:
    // A later launch, past the first-launch screens, with every setting as given.
    boottest::Launch& laterLaunch(bool settingsOn = true) {
        // The first run only supplies a profile to save with first cleared. The second run then
        // starts from that file and from the preferences stored between the two, so both must be
        // in place before it boots.
        bootGame();
        Params::profile.first = false;
        Params::SaveProfile();
        const int stored = settingsOn ? 1 : 0;
        storePreferences({{"Sound", stored}, {"Music", stored}, {"Vibrate", stored}, {"Language", "en"}});
        boottest::Launch& game = bootGame();
        // Start-up gets two frames to finish before its events and lines are dropped. Without the
        // clearing, checks such as "one save" or "no music request" would count what the launch
        // itself did.
        game.frames(2);
        game.events.clear();
        logLines.clear();
        return game;
    }

    // Matches a whole line, not a part of one, among the lines logged since laterLaunch emptied
    // the list.
    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
};

// One settings change as the options panel makes it, and what it must leave behind.
struct SettingChange {
    const char* name;
    // Serves both as the preference key and as the end of the handler's name: "Sound" leads to
    // ChangeSound.
    const char* key;
    bool* flag;
    // These are addresses of the static channel pointers, not the channels themselves, because the
    // table is filled in without a running game. The test follows them after laterLaunch. Empty
    // for a setting without channels.
    std::vector<engine::AudioSource**> channels;  // the channels that follow the setting
    // The value that every setting is stored with for the launch.
    bool startOn;
    // The value the change asks for, which may equal the one already set.
    bool isone;
    bool written;  // the key is stored anew
    friend void PrintTo(const SettingChange& c, std::ostream* out) { *out << c.name; }
};

class SettingChangeTest : public PreferencesChangeTest,
                          public ::testing::WithParamInterface<SettingChange> {};

TEST_P(SettingChangeTest, StoresOnlyAChangeButAlwaysUpdatesTheChannelsAndFlushes) {
    const SettingChange& c = GetParam();
    boottest::Launch& game = laterLaunch(c.startOn);
    // The stored value is replaced after the launch has read it, so flag and key now disagree. A
    // handler that writes leaves 0 or 1; one that skips the write leaves 7.
    game.preferences.SetInt(c.key, Untouched);
    // The channels start opposite to the requested state, so an update shows even when the setting
    // itself does not change.
    for (engine::AudioSource** channel : c.channels) (*channel)->enabled = !c.isone;

    // The music change is a coroutine whose second step does the flush, so it needs a frame before
    // anything is checked. The other changes finish within the call.
    if (std::string(c.key) == "Music") {
        bootObject().StartCoroutine("ChangeMusic", c.isone);
        game.frames(1);
    } else {
        bootObject().call(std::string("Change") + c.key, c.isone);
    }

    EXPECT_EQ(*c.flag, c.isone);
    // SoundOff goes from on to off and must store 0; SoundOnWhileOn changes nothing and must leave
    // the 7.
    EXPECT_EQ(game.preferences.GetInt(c.key), c.written ? (c.isone ? 1 : 0) : Untouched);
    for (engine::AudioSource** channel : c.channels) EXPECT_EQ((*channel)->enabled, c.isone);
    EXPECT_FALSE(game.events.entriesOfType("flush").empty());
    // The flush is expected even when no key was written, so storage must match memory in those
    // rows too, down to the 7 put there above.
    EXPECT_EQ(preferencesOnStorage().GetInt(c.key), game.preferences.GetInt(c.key));
}

// In each row, written is true exactly when startOn and isone differ. Keep that relation when
// adding rows.
INSTANTIATE_TEST_SUITE_P(
    Options, SettingChangeTest,
    ::testing::Values(
        SettingChange{
            "SoundOff", "Sound", &Params::sound, {&Sound::AS_Sound, &Sound::AS_Sound2}, true, false, true},
        SettingChange{
            "SoundOn", "Sound", &Params::sound, {&Sound::AS_Sound, &Sound::AS_Sound2}, false, true, true},
        SettingChange{"SoundOnWhileOn",
                      "Sound",
                      &Params::sound,
                      {&Sound::AS_Sound, &Sound::AS_Sound2},
                      true,
                      true,
                      false},
        SettingChange{
            "MusicOff", "Music", &Params::music, {&Sound::AS_Music, &Sound::AS_Music2}, true, false, true},
        SettingChange{
            "MusicOn", "Music", &Params::music, {&Sound::AS_Music, &Sound::AS_Music2}, false, true, true},
        SettingChange{"MusicOffWhileOff",
                      "Music",
                      &Params::music,
                      {&Sound::AS_Music, &Sound::AS_Music2},
                      false,
                      false,
                      false},
        SettingChange{"VibrateOff", "Vibrate", &Params::vibrate, {}, true, false, true},
        SettingChange{"VibrateOffWhileOff", "Vibrate", &Params::vibrate, {}, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesChangeTest, MusicOffAndOnInTheLobbyMakesNoNewPlayRequest) {
    boottest::Launch& game = laterLaunch();
    ASSERT_EQ(Sound::currentMusic, MusicState::Lobby);
    ASSERT_TRUE(Sound::AS_Music->isPlaying());

    // Nothing has reached storage when StartCoroutine returns: the 1 stored by laterLaunch is
    // still there until the next frame.
    bootObject().StartCoroutine("ChangeMusic", false);
    EXPECT_EQ(preferencesOnStorage().GetInt("Music"), 1) << "the store is flushed in the second step";
    game.frames(1);
    EXPECT_EQ(preferencesOnStorage().GetInt("Music"), 0);
    EXPECT_FALSE(Sound::AS_Music->isPlaying());
    // The current piece stays recorded as Lobby while music is off, which is what lets the channel
    // resume without being asked to play again.
    EXPECT_EQ(Sound::currentMusic, MusicState::Lobby);

    bootObject().StartCoroutine("ChangeMusic", true);
    game.frames(1);
    EXPECT_EQ(preferencesOnStorage().GetInt("Music"), 1);
    EXPECT_TRUE(Sound::AS_Music->isPlaying()) << "the enabled channel carries on with the lobby piece";
    EXPECT_TRUE(game.events.entriesOfType("music").empty());
}

class VibrationTest : public PreferencesChangeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VibrationTest, PulsesTwiceHalfASecondApartOnlyWhenOn) {
    boottest::Launch& game = laterLaunch(GetParam());
    bootObject().StartCoroutine("Vibration");
    // Enough frames for both pulses: at 60 frames a second, 90 frames last 1.5 seconds, three
    // times the expected gap.
    game.frames(90);

    const auto pulses = game.events.entriesOfType("vibrate");
    if (!GetParam()) {
        EXPECT_TRUE(pulses.empty());
        return;
    }
    ASSERT_EQ(pulses.size(), 2u);
    // A wait can end only on a frame, so the gap may pass half a second by less than one frame of
    // 1/60 second. The small allowance below 0.5 absorbs rounding in the summed times.
    const double gap = pulses[1]["t"].get<double>() - pulses[0]["t"].get<double>();
    EXPECT_GE(gap, 0.5 - 1e-6);
    EXPECT_LT(gap, 0.5 + 1.0 / 60.0);
}

INSTANTIATE_TEST_SUITE_P(Setting, VibrationTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

TEST_F(PreferencesChangeTest, SelectFingerSavesTheProfileAtOnce) {
    boottest::Launch& game = laterLaunch();
    bootObject().call("SelectFinger", 2);

    EXPECT_EQ(Params::profile.Finger, 2);
    // Exactly one save, counted from the end of laterLaunch, whose own SaveProfile is no longer in
    // the record.
    ASSERT_EQ(game.events.entriesOfType("save").size(), 1u);
    const std::string digest = holdfast::ProfileFileStore::digestOf(profileFile());
    // The digest of the saved file must appear in two places that agree: the "hash" preference and
    // the name of a file beside the profile.
    EXPECT_EQ(game.preferences.GetString("hash"), digest);
    EXPECT_TRUE(std::filesystem::exists(profileFile().string() + ".sha256-" + digest));
    // A new boot shows that the choice came from the file and not from the statics left in memory.
    bootGame();
    EXPECT_EQ(Params::profile.Finger, 2);
}

TEST_F(PreferencesChangeTest, GetFingerGivesThePictureOfTheChoiceAndFaultsOutsideTheList) {
    boottest::Launch& game = laterLaunch();
    std::vector<engine::SceneObject*> fingers;
    for (const char* name : {"Finger0", "Finger1", "Finger2"})
        fingers.push_back(&game.scene.CreateObject(name));
    // The test supplies its own three pictures, so the valid choices are 0 to 2 whatever the scene
    // held before.
    bootObject().Fingers = fingers;

    for (int choice = 0; choice < 3; ++choice) {
        Params::profile.Finger = choice;
        EXPECT_EQ(bootObject().getFinger(), fingers[static_cast<std::size_t>(choice)]);
    }
    // These are the nearest values on either side of the list: 3 equals its size and -1 lies below
    // its start. Both must raise a Fault.
    for (int outside : {3, -1}) {
        Params::profile.Finger = outside;
        EXPECT_THROW(bootObject().getFinger(), engine::Fault) << outside;
    }
}

// The privacy toggle, on and off: the consent text and the debug line it gives.
struct Consent {
    bool isOn;
    // The consent text is lower case, while the debug line spells the same answer as True or
    // False.
    const char* value;
    const char* line;
};

class ConsentTest : public PreferencesChangeTest, public ::testing::WithParamInterface<Consent> {};

TEST_P(ConsentTest, ReachesTheProfileBothRecordsTheAdvertisingClientAndTheFile) {
    const Consent& c = GetParam();
    boottest::Launch& game = laterLaunch();
    // The file holds the other answer, so that the change has something to write.
    Params::profile.hasAcceptedPrivacyPolicy = !c.isOn;
    Params::SaveProfile();
    // The save just above recorded an event of its own, which would spoil the count of one save
    // below.
    game.events.clear();
    bootObject().call("PrivacyPolicyChanged", c.isOn);

    EXPECT_EQ(Params::profile.hasAcceptedPrivacyPolicy, c.isOn);
    const auto& records = game.advertising.metaDataRecords();
    // One change sends two records, "gdpr" first and "privacy" second, and each must hold the
    // consent entry and nothing else.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].category(), "gdpr");
    EXPECT_EQ(records[1].category(), "privacy");
    for (const auto& record : records) {
        EXPECT_EQ(record.values(), (std::map<std::string, std::string>{{"consent", c.value}}))
            << record.category();
    }
    EXPECT_TRUE(logged(c.line));
    EXPECT_EQ(game.events.entriesOfType("save").size(), 1u);
    bootGame();
    EXPECT_EQ(Params::profile.hasAcceptedPrivacyPolicy, c.isOn);
}

INSTANTIATE_TEST_SUITE_P(Toggle, ConsentTest,
                         ::testing::Values(Consent{true, "true", "PrivacyPolicy = True"},
                                           Consent{false, "false", "PrivacyPolicy = False"}),
                         [](const auto& info) { return std::string(info.param.isOn ? "On" : "Off"); });

}  // namespace
