/*
 * Checks which settings and language the game plays with after start-up, and what it leaves in the
 * preference store. A first launch begins with no stored settings and must write them all, with
 * the language taken from the device. A later launch finds settings put there by storePreferences
 * and must read them without changing a single one. Both tests run one frame after booting and
 * then compare the whole store, so a missing, extra or rewritten key fails.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "BootFixture.h"
#include "platform/audio/AudioSource.h"

namespace {
using boottest::BootTest;
using holdfast::Params;
using holdfast::Sound;
using Stored = std::map<std::string, engine::Preferences::Value>;

// The device's language at the first launch, and the language the game keeps from then on.
struct FirstLaunch {
    const char* name;
    const char* device;
    // The language expected both in the store and in Params. It differs from the device's where
    // the game falls back to "en" or shortens the code.
    const char* language;
    friend void PrintTo(const FirstLaunch& c, std::ostream* out) { *out << c.name; }
};

class FirstLaunchTest : public BootTest, public ::testing::WithParamInterface<FirstLaunch> {};

TEST_P(FirstLaunchTest, WritesEverySettingOnAndTheDeviceLanguage) {
    bootGame(GetParam().device).frames(1);

    const Stored expected{{"Music", 1}, {"Sound", 1}, {"Vibrate", 1}, {"Language", GetParam().language}};
    Stored stored = preferencesOnStorage().values();
    // The hash belongs to the saved profile and is not a setting, so it is taken out before the
    // maps are compared.
    stored.erase("hash");
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(Params::language, GetParam().language);
    EXPECT_TRUE(Params::sound && Params::music && Params::vibrate);
    EXPECT_TRUE(bootObject().loaded);
}

// Region and capitals do not matter: "fr-CA" gives "fr" and "IT" gives "it". A language such as
// "de", or an empty one, gives "en".
INSTANTIATE_TEST_SUITE_P(
    Devices, FirstLaunchTest,
    ::testing::Values(FirstLaunch{"Italian", "it", "it"}, FirstLaunch{"French", "fr", "fr"},
                      FirstLaunch{"English", "en", "en"}, FirstLaunch{"German", "de", "en"},
                      FirstLaunch{"Unknown", "", "en"}, FirstLaunch{"FrenchWithRegion", "fr-CA", "fr"},
                      FirstLaunch{"ItalianInCapitals", "IT", "it"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a later launch finds in the store, and the settings and language it plays with.
struct LaterLaunch {
    const char* name;
    // Values keep their type here, so the text "1" and the number 1 are different entries. Keys
    // may be left out to stand for an incomplete store.
    Stored stored;
    bool sound;
    bool music;
    bool vibrate;
    // The language in use, which may differ from the stored one: a stored "de" plays as "en".
    const char* language;
    friend void PrintTo(const LaterLaunch& c, std::ostream* out) { *out << c.name; }
};

class LaterLaunchTest : public BootTest, public ::testing::WithParamInterface<LaterLaunch> {};

TEST_P(LaterLaunchTest, ReadsTheStoredSettingsAndRewritesNone) {
    const LaterLaunch& c = GetParam();
    // Storing settings before booting is what makes this a later launch; the profile is left as
    // the fixture has it.
    storePreferences(c.stored);
    bootGame().frames(1);

    EXPECT_EQ(Params::sound, c.sound);
    EXPECT_EQ(Params::music, c.music);
    EXPECT_EQ(Params::vibrate, c.vibrate);
    EXPECT_EQ(Params::language, c.language);
    EXPECT_TRUE(bootObject().loaded);
    EXPECT_EQ(Sound::AS_Sound->enabled, c.sound);
    EXPECT_EQ(Sound::AS_Sound2->enabled, c.sound);
    // This holds even in rows where music is off. Start-up applies the sound setting to its
    // channels but leaves the music channels enabled.
    EXPECT_TRUE(Sound::AS_Music->enabled && Sound::AS_Music2->enabled) << "music channels keep their state";
    Stored stored = preferencesOnStorage().values();
    stored.erase("hash");
    // Fallbacks are not written back: a missing language stays missing and "de" stays "de", though
    // the game plays in "en".
    EXPECT_EQ(stored, c.stored);
}

// Only the number 1 reads as on. A stored 2, the text "1" and a missing key all read as off.
INSTANTIATE_TEST_SUITE_P(
    Stores, LaterLaunchTest,
    ::testing::Values(
        LaterLaunch{"AllOnInFrench",
                    {{"Sound", 1}, {"Music", 1}, {"Vibrate", 1}, {"Language", "fr"}},
                    true,
                    true,
                    true,
                    "fr"},
        LaterLaunch{"AllOff",
                    {{"Sound", 0}, {"Music", 0}, {"Vibrate", 0}, {"Language", "it"}},
                    false,
                    false,
                    false,
                    "it"},
        LaterLaunch{"SoundTwoReadsOff",
                    {{"Sound", 2}, {"Music", 1}, {"Vibrate", 1}, {"Language", "en"}},
                    false,
                    true,
                    true,
                    "en"},
        LaterLaunch{"TextWhereANumberBelongs",
                    {{"Sound", 1}, {"Music", "1"}, {"Vibrate", 1}, {"Language", "en"}},
                    true,
                    false,
                    true,
                    "en"},
        LaterLaunch{"OnlySound", {{"Sound", 1}, {"Language", "it"}}, true, false, false, "it"},
        LaterLaunch{"LanguageWithoutTable",
                    {{"Sound", 1}, {"Music", 1}, {"Vibrate", 1}, {"Language", "de"}},
                    true,
                    true,
                    true,
                    "en"},
        LaterLaunch{"LanguageMissing", {{"Sound", 1}, {"Music", 1}, {"Vibrate", 1}}, true, true, true, "en"},
        LaterLaunch{"LanguageEmpty",
                    {{"Sound", 1}, {"Music", 1}, {"Vibrate", 1}, {"Language", ""}},
                    true,
                    true,
                    true,
                    "en"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
