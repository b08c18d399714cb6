/*
 * Checks how the application reduces a locale to a language code and where it makes its data
 * folder. Two tests change state of the whole process, SDL's locale hint and XDG_DATA_HOME, and
 * set it back themselves.
 */
#include "platform/sdl/SdlApplication.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/system/TempFolder.h"

namespace {
using namespace engine;

struct LanguageCase {
    const char* language;
    std::string code;
};

class LanguageCodeTest : public testing::TestWithParam<LanguageCase> {};

// Two or three letters pass and come back in lower case, so "EN" gives "en"; a single letter, a
// digit, an underscore or null gives an empty code.
TEST_P(LanguageCodeTest, KeepsOnlyALanguageCode) {
    EXPECT_EQ(SdlApplication::languageCode(GetParam().language), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageCodeTest,
                         testing::Values(LanguageCase{"fr", "fr"}, LanguageCase{"EN", "en"},
                                         LanguageCase{"fil", "fil"}, LanguageCase{"C", ""},
                                         LanguageCase{"en_US", ""}, LanguageCase{"e1", ""},
                                         LanguageCase{nullptr, ""}));

TEST(SdlApplicationTest, TheLocaleHintOverridesTheDeviceLanguage) {
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "it_CH,en");
    EXPECT_EQ(SdlApplication::preferredLanguage(), "it");
    // "POSIX" yields no language code, so the next entry in the list decides.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "POSIX,de_AT");
    EXPECT_EQ(SdlApplication::preferredLanguage(), "de");
    SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
}

TEST(SdlApplicationTest, PrefFolderIsMadeUnderTheUserDataFolder) {
    const enginetest::TempFolder home;
    const char* previous = getenv("XDG_DATA_HOME");
    // A copy, because setenv may invalidate the text getenv pointed to.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const auto folder = SdlApplication::prefFolder("", "holdfast-test");
    // Restored ahead of the checks, since a failing ASSERT returns at once.
    if (previous)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Canonical paths carry no symbolic links or trailing separator; with a trailing separator,
    // parent_path would only strip that.
    EXPECT_EQ(std::filesystem::weakly_canonical(folder).parent_path(),
              std::filesystem::weakly_canonical(home.path()));
}

}  // namespace
