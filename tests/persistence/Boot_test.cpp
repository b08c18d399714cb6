/*
 * Boots the game, or the boot object alone, inside the fixture and checks what creation and the
 * first frames leave behind: application pacing, the profile file and its digest, advertising
 * settings, background templates and applied preferences. A launch is prepared first, with its
 * assets and stored preferences put in place, then begun, and then advanced by a chosen number of
 * frames. Results are read from the launch's services, from the static members of Params and
 * Sound, and from the captured log lines. Because those statics are shared between launches, the
 * tests that boot twice rely on storage to carry state into the second boot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "BootFixture.h"
#include "persistence/ProfileFileStore.h"
#include "persistence/ProfileWriter.h"
#include "playfield/BackgroundPart.h"

namespace {
using boottest::BootTest;
using holdfast::BackgroundPart;
using holdfast::Params;
using holdfast::Sound;

// Runs while the parameters of BootConfigTest are being built, before any fixture exists. A file
// that cannot be opened gives an empty string here, not an error.
std::string shippedConfig() {
    std::ifstream in(std::filesystem::path(HOLDFAST_SOURCE_DIR) / "assets/content/config.xml");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(BootTest, CreationFixesThePacingAndThePathAndStartsTheAdvertisingClient) {
    boottest::Launch& game = bootGame();

    EXPECT_EQ(game.application.targetFrameRate(), 800);
    EXPECT_EQ(game.application.vSyncCount(), 0);
    EXPECT_EQ(game.application.sleepTimeout(), engine::Application::SleepNever);
    EXPECT_EQ(Params::GMPath, dataFolder.string() + "/gamesave.save");
    EXPECT_EQ(game.advertising.gameId(), "boot-test-game");
    EXPECT_TRUE(game.advertising.testMode());
    EXPECT_TRUE(game.advertising.metaDataRecords().empty()) << "boot hands no consent";
}

TEST_F(BootTest, FirstBootWritesTheProfileFileAndItsDigest) {
    boottest::Launch& game = bootGame();
    game.frames(1);

    ASSERT_TRUE(std::filesystem::exists(profileFile()));
    const std::string digest = holdfast::ProfileFileStore::digestOf(profileFile());
    // A SHA-256 digest is 32 bytes, spelled as 64 hexadecimal digits.
    EXPECT_EQ(digest.size(), 64u);
    EXPECT_EQ(preferencesOnStorage().GetString("hash"), digest);
    // The boot saves the new player, and the main screen's first refresh saves again.
    const auto saves = game.events.entriesOfType("save");
    // Stops the test before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(saves.empty());
    // The last entry is compared because an earlier save may carry the digest of bytes that have
    // been overwritten since.
    EXPECT_EQ(saves.back()["hash"], digest);
    EXPECT_FALSE(game.events.entriesOfType("flush").empty());
    EXPECT_TRUE(Params::profile.first);
}

// What the configuration asset holds, and the advertising settings the boot object takes from it.
struct ConfigCase {
    const char* name;
    std::optional<std::string> text;  // none: the asset is missing
    const char* gameId;               // null: whatever the shipped file names, as long as it names one
    bool testMode;
    bool logged;
    // GoogleTest finds this overload by argument lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }
};

class BootConfigTest : public BootTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(BootConfigTest, AdvertisingClientGetsTheConfiguredGame) {
    const ConfigCase& c = GetParam();
    // newLaunch() is used instead of bootGame() because the assets must be replaced before
    // scene.begin() creates the boot object's state.
    boottest::Launch& game = newLaunch();
    // The assets hold only what this case puts there.
    game.resources = engine::Resources(assetFolder);
    // The Missing case has no text, so nothing is registered under this path, which differs from
    // registering an empty asset.
    if (c.text) game.resources.addText("content/config", *c.text);
    game.scene.CreateObject("Params").AddComponent<Params>();  // the configuration is the boot object's
    game.scene.begin();

    if (c.gameId == nullptr)
        EXPECT_FALSE(game.advertising.gameId().empty());
    else
        EXPECT_EQ(game.advertising.gameId(), c.gameId);
    EXPECT_EQ(game.advertising.testMode(), c.testMode);
    // One line containing the word is enough, so the message may be reworded as long as it keeps
    // "configuration".
    const bool logged = std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line.find("configuration") != std::string::npos;
    });
    EXPECT_EQ(logged, c.logged);
}

// The three unusable assets, absent, cut short or without an advertising element, must end alike:
// empty game id, test mode off and a log line. Shipped and TestMode must log nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, BootConfigTest,
    ::testing::Values(ConfigCase{"Shipped", shippedConfig(), nullptr, false, false},
                      ConfigCase{"TestMode",
                                 R"(<config><advertising gameId="g-7" testMode="true"/></config>)", "g-7",
                                 true, false},
                      ConfigCase{"Missing", std::nullopt, "", false, true},
                      ConfigCase{"Damaged", "<config><advertising gameId=", "", false, true},
                      ConfigCase{"NoAdvertising", "<config/>", "", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootTest, BackgroundPartsHoldEachWorldsTemplatesInLoadOrder) {
    boottest::Launch& game = newLaunch();
    // Registers the template under its folder first and returns it, so that the caller can attach
    // the component afterwards. The parts are therefore looked for in scene.begin(), when the
    // templates are complete.
    auto tile = [&](const std::string& folder, const std::string& name) -> engine::SceneObject& {
        engine::SceneObject& object = game.scene.CreateTemplate(name);
        game.resources.addTemplate(folder, object);
        return object;
    };
    BackgroundPart& valley0 = tile("Background/Valley", "V0").AddComponent<BackgroundPart>();
    tile("Background/Valley", "NotATile");  // no BackgroundPart: not a tile
    BackgroundPart& valley1 = tile("Background/Valley", "V1").AddComponent<BackgroundPart>();
    BackgroundPart& ice = tile("Background/Ice", "I0").AddComponent<BackgroundPart>();
    tile("Background/Desert/Old", "D0").AddComponent<BackgroundPart>();  // not the world's folder itself
    game.scene.CreateObject("Params").AddComponent<Params>();
    game.scene.begin();

    // All five worlds need a key, even those without tiles. Valley keeps V0 before V1 and skips
    // NotATile, and Desert stays empty because D0 lies one folder deeper. The vectors hold
    // pointers, so the comparison demands the very same components, in order.
    const std::map<std::string, std::vector<BackgroundPart*>> expected{
        {"Valley", {&valley0, &valley1}}, {"Desert", {}}, {"Castle", {}}, {"Forest", {}}, {"Ice", {&ice}}};
    EXPECT_EQ(bootObject().BackgroundParts, expected);
}

// The boot object's preference step waits for the audio service, however long that takes.
class BootWaitTest : public BootTest, public ::testing::WithParamInterface<int> {};

TEST_P(BootWaitTest, PreferencesAreAppliedOnTheFirstFrameTheAudioServiceIsReady) {
    const int framesBeforeAudio = GetParam();
    Params& params = bootObjectAlone("it");
    // With 0 frames the service is ready before the scene begins, so the preferences must be
    // applied without running a frame.
    Params::soundloaded = framesBeforeAudio == 0;
    launch->scene.begin();
    // For a value of 3 the checks run before frames 0, 1 and 2. The service is then marked ready
    // and a fourth frame applies the preferences.
    for (int frame = 0; frame < framesBeforeAudio; ++frame) {
        EXPECT_FALSE(params.loaded) << "frame " << frame;
        EXPECT_FALSE(launch->preferences.HasKey("Sound"));
        launch->frames(1);
    }
    Params::soundloaded = true;
    // Setting the flag applies nothing by itself; the waiting step notices it on the next frame.
    if (framesBeforeAudio > 0) {
        EXPECT_FALSE(params.loaded);
        launch->frames(1);
    }

    EXPECT_TRUE(params.loaded);
    // The key was absent while waiting, so this 1 was written by the preference step.
    EXPECT_EQ(launch->preferences.GetInt("Sound"), 1);
    EXPECT_EQ(Params::language, "it");
}

INSTANTIATE_TEST_SUITE_P(FramesBeforeAudio, BootWaitTest, ::testing::Values(0, 1, 3));

TEST_F(BootTest, InTheGameSceneThePreferencesAndLanguageAreAppliedBeforeAnyStartHook) {
    // "fr" differs from the start value "en", so finding it later shows that the stored language
    // was read.
    storePreferences({{"Sound", 1}, {"Music", 1}, {"Vibrate", 1}, {"Language", "fr"}});
    boottest::Launch& game = newLaunch();
    addShippedContent(game.resources);
    holdfast::GameScene::build(game.scene);
    // The audio service is created before the boot object, so the preference step finds it ready.
    EXPECT_NE(game.scene.objects().front()->GetComponent<Sound>(), nullptr);
    // No frame is run after this, so the checks below see what creation alone has done.
    game.scene.begin();
    EXPECT_TRUE(Params::soundloaded);
    EXPECT_TRUE(bootObject().loaded) << "applied during the boot object's creation";
    EXPECT_EQ(Params::language, "fr") << "in place before the text table and the menu start";
}

// A later launch: what the store holds decides whether the lobby piece starts at boot.
struct MusicAtBoot {
    const char* name;
    int storedMusic;
    bool lobbyPlays;
    friend void PrintTo(const MusicAtBoot& c, std::ostream* out) { *out << c.name; }
};

class BootMusicTest : public BootTest, public ::testing::WithParamInterface<MusicAtBoot> {};

TEST_P(BootMusicTest, LobbyMusicFollowsTheStoredSettingAndTheChannelsStayEnabled) {
    bootGame();
    // Saved as a returning player, so that the second boot is not treated as a first one.
    Params::profile.first = false;
    Params::SaveProfile();
    // Stored after the first boot, which may write preferences of its own, and before the second
    // one reads them.
    storePreferences({{"Sound", 1}, {"Music", GetParam().storedMusic}, {"Vibrate", 1}, {"Language", "en"}});

    boottest::Launch& game = bootGame();
    game.frames(3);

    EXPECT_EQ(Params::music, GetParam().lobbyPlays);
    EXPECT_EQ(game.events.entriesOfType("music").empty(), !GetParam().lobbyPlays);
    EXPECT_EQ(Sound::AS_Music->isPlaying(), GetParam().lobbyPlays);
    // With music off the channel is silent because nothing plays on it, not because it is
    // disabled, so both channels must stay enabled in either case.
    EXPECT_TRUE(Sound::AS_Music->enabled && Sound::AS_Music2->enabled);
}

INSTANTIATE_TEST_SUITE_P(Stored, BootMusicTest,
                         ::testing::Values(MusicAtBoot{"MusicOn", 1, true},
                                           MusicAtBoot{"MusicOff", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Operations and routines are found by string, so a renamed method still compiles and fails only
// when it is looked up. The two kinds are looked up separately: hasOperation() for plain calls,
// findRoutine() for routines.
TEST_F(BootTest, EveryOperationAndRoutineAnswersByItsName) {
    Params& params = bootObjectAlone();
    for (const char* name : {"SaveProfile", "LoadProfile", "LoadPrefs", "AppLanguage", "ChangeSound",
                             "ChangeVibrate", "SelectFinger", "getFinger", "PrivacyPolicyChanged"})
        EXPECT_TRUE(params.hasOperation(name)) << name;
    for (const char* name : {"oktosound", "ChangeMusic", "Vibration"})
        EXPECT_NE(params.operations().findRoutine(name), nullptr) << name;
}

}  // namespace

namespace {

// A profile whose digest holds but whose indices point outside the game, as a hand-edited or
// foreign file may have them.
struct OutOfRange {
    const char* name;
    int world;
    int finger;
    int expectedWorld;
    int expectedFinger;
    friend void PrintTo(const OutOfRange& c, std::ostream* out) { *out << c.name; }
};

class BootRangeTest : public BootTest, public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(BootRangeTest, OutOfRangeIndicesAreBroughtBackWithOneLineAndTheGameRuns) {
    holdfast::Profile stored;
    stored.first = false;
    // World 1 is marked as owned, so it is a valid choice, while world 3 exists in the cases as
    // one the player does not own.
    stored.hasTheme()[1] = true;
    stored.currentTheme(GetParam().world);
    stored.Finger = GetParam().finger;
    {
        // The scope ends this preference store before the boot opens the same file. Saving through
        // ProfileFileStore gives the file a matching digest, so the bad indices are not refused
        // earlier as a changed file.
        engine::Preferences preferences(dataFolder / "prefs.json");
        ASSERT_TRUE(holdfast::ProfileFileStore(profileFile(), preferences)
                        .save(holdfast::ProfileWriter().write(stored)));
    }
    boottest::Launch& game = bootGame();
    // Runs well past the boot, so that code using the indices gets a chance to fail.
    game.frames(120);

    EXPECT_EQ(Params::profile.currentTheme(), GetParam().expectedWorld);
    EXPECT_EQ(Params::profile.Finger, GetParam().expectedFinger);
    // Both indices being wrong still gives a single line, and an unchanged pair gives none.
    EXPECT_EQ(
        std::count_if(logLines.begin(), logLines.end(),
                      [](const std::string& line) { return line.find("out of range") != std::string::npos; }),
        GetParam().world == GetParam().expectedWorld && GetParam().finger == GetParam().expectedFinger ? 0
                                                                                                       : 1);
    for (const std::string& line : logLines) EXPECT_FALSE(line.starts_with("fault in ")) << line;
}

// A bad world falls back to 0 and a bad finger to 0, independently: world 1 with finger 99 becomes
// world 1 with finger 0.
INSTANTIATE_TEST_SUITE_P(
    Indices, BootRangeTest,
    ::testing::Values(OutOfRange{"InRange", 1, 2, 1, 2}, OutOfRange{"World99", 99, 0, 0, 0},
                      OutOfRange{"WorldMinusOne", -1, 0, 0, 0}, OutOfRange{"WorldNotOwned", 3, 0, 0, 0},
                      OutOfRange{"Finger99", 1, 99, 1, 0}, OutOfRange{"FingerMinusOne", 1, -1, 1, 0},
                      OutOfRange{"Both", 99, 99, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
