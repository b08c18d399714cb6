#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ShopScreensFixture.h"
#include "persistence/Params.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRaycaster.h"

namespace {

using holdfast::Params;

class OptionsTest : public shoptest::ShopScreensFixture {
protected:
    // The main screen with the options open and the stored settings applied.
    void openOptions() {
        startMenu();
        menu->OpenOptions();
        steps(1);
        events.clear();
        logLines.clear();
    }
    bool heardClick() const {
        const std::vector<std::string> played = sounds();
        return std::find(played.begin(), played.end(), "UICLICK") != played.end();
    }
};

// One switch, pressed twice from on: what the marker, the setting and the click do each time.
struct SwitchCase {
    const char* button;
    const char* marker;
    bool* setting;
    bool clickWhenSwitchingOff;
    bool clickWhenSwitchingOn;
    friend void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.button; }
};

class SwitchTest : public OptionsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, TheMarkerShowsWhileOffAndTheClickIsHeardOnlyWithSoundOn) {
    const SwitchCase& c = GetParam();
    openOptions();
    ASSERT_TRUE(*c.setting);
    ASSERT_FALSE(shown(c.marker));

    ASSERT_TRUE(click(c.button));
    EXPECT_FALSE(*c.setting);
    EXPECT_TRUE(shown(c.marker));
    EXPECT_EQ(heardClick(), c.clickWhenSwitchingOff);

    wait(FrameSeconds);
    events.clear();
    ASSERT_TRUE(click(c.button));
    EXPECT_TRUE(*c.setting);
    EXPECT_FALSE(shown(c.marker));
    EXPECT_EQ(heardClick(), c.clickWhenSwitchingOn);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    ::testing::Values(
        // The sound switch clicks after the change: silent going off, heard coming back on.
        SwitchCase{"BtnSound", "SoundMuted", &Params::sound, false, true},
        // The others click first, so with effects on the click is always heard.
        SwitchCase{"BtnMusic", "MusicMuted", &Params::music, true, true},
        SwitchCase{"BtnVibrate", "VibrateMuted", &Params::vibrate, true, true}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(OptionsTest, MarkersFollowTheSettingsOnceTheyAreApplied) {
    startMenu();
    boot->loaded = false;  // the boot object has not applied the stored settings yet
    Params::sound = false;
    Params::vibrate = false;
    menu->OpenOptions();
    steps(3);
    EXPECT_FALSE(shown("SoundMuted")) << "the markers keep their scene state until then";
    EXPECT_FALSE(options().loaded);

    boot->loaded = true;
    steps(1);
    EXPECT_TRUE(shown("SoundMuted"));
    EXPECT_FALSE(shown("MusicMuted"));
    EXPECT_TRUE(shown("VibrateMuted"));
    EXPECT_TRUE(options().loaded);

    Params::music = false;  // changed behind the panel's back: the markers are not synchronised again
    steps(1);
    EXPECT_FALSE(shown("MusicMuted"));
}

TEST_F(OptionsTest, TheCloseButtonGivesThePlayfieldBack) {
    openOptions();
    ASSERT_TRUE(game->pointerTimeout);
    ASSERT_TRUE(click("BtnQuitOptions"));
    EXPECT_FALSE(shown("OptionsPanel"));
    EXPECT_FALSE(menu->DeadZone->activeSelf());
    EXPECT_FALSE(game->pointerTimeout);
}

TEST_F(OptionsTest, TheCreditsOpenOverThePanel) {
    openOptions();
    ASSERT_TRUE(click("BtnCredits"));
    EXPECT_EQ(logLines.front(), "Show Credits");
    ASSERT_TRUE(shown("_Credits"));
    const engine::SceneObject* top =
        engine::UiRaycaster::topmostAt(*scene, *engine::UiLookup::screenPointOf(*scene, "_Credits"));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == menu->_Credits || top->isDescendantOf(*menu->_Credits)) << top->name << " is on top";
}

TEST_F(OptionsTest, TheConsentToggleRecordsTheChoice) {
    openOptions();
    ASSERT_FALSE(menu->togglePrivacyPolicy->isOn());
    ASSERT_TRUE(click("togglePrivacyPolicy"));
    EXPECT_TRUE(profile().hasAcceptedPrivacyPolicy);
    ASSERT_NE(ads.metaData("gdpr"), nullptr);
    EXPECT_EQ(ads.metaData("gdpr")->Get("consent"), "true");
}

}  // namespace
