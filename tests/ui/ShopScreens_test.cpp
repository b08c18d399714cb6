/*
 * Checks how the shop, pop-up, options and advertising panels are put together in the menu scene,
 * more than what their buttons achieve. The tests go from identity to use: widgets are found by
 * name and matched to the fields holding them, click lists are read as text, and then panels are
 * opened to see whether a finger can reach each button. Geometry tests compare screen rectangles
 * in several window shapes to guard against double taps. The last tests read the version label and
 * the countdown of a running advertisement. Each test starts the menu before it looks at anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ShopScreensFixture.h"
#include "content/AdvertisingOverlay.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSnapshot.h"
#include "services/RewardedAd.h"

namespace {

class ShopScreensTest : public shoptest::ShopScreensFixture {};

// Automation finds every widget by its name: the fields of the menu, the shop and the options
// panel, and the design's names for the rest.
TEST_F(ShopScreensTest, EveryWidgetIsNamedOnceAndHeldByItsField) {
    startMenu();
    const holdfast::Shop& s = shop();
    const holdfast::Options& o = options();
    // Pointers to the common component base let panels, buttons, texts and images share one table,
    // and comparing object addresses proves that field and name lead to the same widget.
    const std::vector<std::pair<std::string, const engine::Component*>> held{
        {"ShopPanel", &s},
        {"FreeCoinsButton", s.FreeCoinsButton},
        {"FreeCoinsText", s.FreeCoinsText},
        {"FreeCoinsAd", s.FreeCoinsAd},
        {"BuyPopupText", menu->BuyPopupText},
        {"BtnBuyConfirm", menu->BtnBuyConfirm},
        {"PriceText", menu->PriceText},
        {"WatchAdText", menu->WatchAdText},
        {"PriceIcon", menu->PriceIcon},
        {"OptionsPanel", &o},
        {"togglePrivacyPolicy", menu->togglePrivacyPolicy},
    };
    for (const auto& [name, component] : held) {
        // This one stops the test on failure, because the next line dereferences the pointer.
        ASSERT_NE(component, nullptr) << name;
        EXPECT_EQ(&component->object(), &ui(name)) << name;
    }
    // These four fields hold scene objects and not components, so they cannot go into the table
    // above.
    EXPECT_EQ(menu->BuyPopup, &ui("BuyPopup"));
    EXPECT_EQ(o.SoundMuted, &ui("SoundMuted"));
    EXPECT_EQ(o.MusicMuted, &ui("MusicMuted"));
    EXPECT_EQ(o.VibrateMuted, &ui("VibrateMuted"));

    std::vector<std::string> named;
    for (const auto& object : scene->objects()) named.push_back(object->name);
    for (const char* name :
         {"ShopPanel",     "BtnBonus0",    "BtnBonus1",      "BtnBonus2",           "BtnCoins0",
          "BtnCoins1",     "BtnCoins2",    "BtnCoins3",      "BtnCoins4",           "FreeCoinsButton",
          "FreeCoinsText", "FreeCoinsAd",  "BuyPopup",       "BuyPopupText",        "BtnBuyConfirm",
          "PriceText",     "PriceIcon",    "WatchAdText",    "BtnBuyCancel",        "BtnShopReturn",
          "OptionsPanel",  "BtnSound",     "BtnMusic",       "BtnVibrate",          "SoundMuted",
          "MusicMuted",    "VibrateMuted", "BtnCredits",     "BtnLeaderboard",      "BtnAchievements",
          "BtnPrivacy",    "BtnEula",      "BtnQuitOptions", "togglePrivacyPolicy", "VersionLabel",
          "AdBanner",      "AdOverlay",    "AdCountdown",    "BtnAdClose"}) {
        // A count of exactly one catches a missing widget as well as a duplicate, which would
        // leave a lookup by name ambiguous.
        EXPECT_EQ(std::count(named.begin(), named.end(), name), 1) << name;
        // The panels are still hidden at this point, so the snapshot has to list hidden widgets
        // too.
        EXPECT_TRUE(engine::uiSnapshot(*scene).contains(name)) << name;
    }
    for (const char* panel : {"ShopPanel", "BuyPopup", "OptionsPanel", "AdBanner", "AdOverlay"})
        EXPECT_FALSE(shown(panel)) << panel << " starts hidden";
}

// A button's click list: each scene binding as "<component>.<operation>(<argument>)".
std::vector<std::string> bindingsOf(const engine::Button& button) {
    // Entries keep the order of the click list, and callers compare the whole vector, so a
    // swapped, extra or missing binding fails. A number gives Menu.GetBonus(0), a string keeps its
    // quotes as in Menu.Reward("Revive"), and no argument gives empty brackets as in
    // Sound.Click().
    std::vector<std::string> bound;
    for (const auto& binding : button.onClick.bindings()) {
        const engine::Component* target = binding.target.get();
        // A binding whose target no longer exists is still listed, as (gone), so it shows up in
        // the comparison and is not dereferenced.
        std::string line = target != nullptr ? std::string(target->typeName()) : "(gone)";
        line +=
            "." + binding.operation + "(" +
            (std::holds_alternative<std::monostate>(binding.argument) ? ""
                                                                      : engine::describe(binding.argument)) +
            ")";
        bound.push_back(line);
        if (target != nullptr) {
            // Matching text alone would not prove that the call can work, so the target is also
            // asked whether it knows the operation. A failure here is reported in the calling test
            // without ending it.
            EXPECT_TRUE(target->hasOperation(binding.operation)) << line << " has no such operation";
        }
    }
    return bound;
}

struct BindingCase {
    const char* button;
    std::vector<std::string> bound;
    friend void PrintTo(const BindingCase& c, std::ostream* out) { *out << c.button; }
};

class ButtonBindingTest : public ShopScreensTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(ButtonBindingTest, EachButtonCallsWhatItsPanelOffers) {
    startMenu();
    EXPECT_EQ(bindingsOf(ui(GetParam().button).RequireComponent<engine::Button>()), GetParam().bound);
}

// BtnBuyConfirm lists only the click sound because no purchase has been opened here; what it buys
// is attached by each opening of the pop-up. Where a button has two bindings, their order is part
// of the expectation.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonBindingTest,
    ::testing::Values(
        BindingCase{"BtnBonus0", {"Menu.GetBonus(0)"}}, BindingCase{"BtnBonus1", {"Menu.GetBonus(1)"}},
        BindingCase{"BtnBonus2", {"Menu.GetBonus(2)"}}, BindingCase{"BtnCoins0", {"Shop.BuyCoins(0)"}},
        BindingCase{"BtnCoins4", {"Shop.BuyCoins(4)"}},
        BindingCase{"FreeCoinsButton", {"Menu.GetFreeCoins()"}},
        BindingCase{"BtnBuyConfirm", {"Sound.Click()"}}, BindingCase{"BtnBuyCancel", {"Menu.BuyCancel()"}},
        BindingCase{"BtnShopReturn", {"Shop.BtnReturn()"}},
        BindingCase{"BtnSound", {"Options.ToggleSound()"}},
        BindingCase{"BtnMusic", {"Options.ToggleMusic()"}},
        BindingCase{"BtnVibrate", {"Options.ToggleVibrate()"}},
        BindingCase{"BtnCredits", {"Options.ShowCredits()", "Menu.Credits()"}},
        BindingCase{"BtnLeaderboard", {"Menu.Leaderboard()"}},
        BindingCase{"BtnAchievements", {"Sound.Click()", "PlayGamesScript.ShowAchievementsUI()"}},
        BindingCase{"BtnPrivacy", {"Menu.PrivacyPolicy()"}}, BindingCase{"BtnEula", {"Menu.Eula()"}},
        BindingCase{"BtnQuitOptions", {"Options.QuitOptions()"}},
        BindingCase{"BtnAdClose", {"Sound.Click()", "AdvertisingOverlay.Close()"}},
        // The retry names its reward before its video offer, added when it starts, asks.
        BindingCase{"GameOverRetry", {"Sound.Click()", "Menu.Reward(\"Revive\")"}}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(ShopScreensTest, TheRetryButtonCarriesTheVideoOffer) {
    startMenu();
    EXPECT_NE(menu->GameOverRetry->object().GetComponent<holdfast::RewardedAd>(), nullptr);
}

// With its panel open, every button of it takes a finger's press at its centre: nothing covers it.
struct ReachCase {
    const char* name;
    // The menu arrives as an argument because the cases are created before any fixture, and so
    // before any menu, exists.
    std::function<void(holdfast::Menu&)> open;
    std::vector<std::string> buttons;
    friend void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }
};

class ReachTest : public ShopScreensTest, public ::testing::WithParamInterface<ReachCase> {};

// Presses nothing and ignores whether a button is interactable: only its place on top at its own
// centre counts, so a button disabled for other reasons still passes.
TEST_P(ReachTest, EveryButtonOfAnOpenPanelIsOnTop) {
    startMenu();
    GetParam().open(*menu);
    steps(1);
    for (const std::string& name : GetParam().buttons) {
        const auto point = engine::UiLookup::screenPointOf(*scene, name);
        // Stops the test for a widget that is off screen, since the next line dereferences the
        // point.
        ASSERT_TRUE(point.has_value()) << name << " is not on screen";
        const engine::Selectable* hit = engine::UiRaycaster::selectableAt(*scene, *point);
        EXPECT_TRUE(hit != nullptr && &hit->object() == &ui(name))
            << name << " is covered by " << (hit != nullptr ? hit->object().name : "a blocking graphic");
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, ReachTest,
                         ::testing::Values(ReachCase{"Shop",
                                                     [](holdfast::Menu& menu) { menu.OpenShop(); },
                                                     {"BtnBonus0", "BtnBonus1", "BtnBonus2", "BtnCoins0",
                                                      "BtnCoins1", "BtnCoins2", "BtnCoins3", "BtnCoins4",
                                                      "FreeCoinsButton", "BtnShopReturn"}},
                                           ReachCase{"PurchasePopup",
                                                     [](holdfast::Menu& menu) {
                                                         // The shop is opened first so that the pop-up is
                                                         // tested above it. Switching the pop-up on directly
                                                         // skips choosing a booster, which its layout does
                                                         // not need.
                                                         menu.OpenShop();
                                                         menu.BuyPopup->SetActive(true);
                                                     },
                                                     {"BtnBuyConfirm", "BtnBuyCancel"}},
                                           ReachCase{"Options",
                                                     [](holdfast::Menu& menu) { menu.OpenOptions(); },
                                                     {"BtnSound", "BtnMusic", "BtnVibrate", "BtnCredits",
                                                      "BtnLeaderboard", "BtnAchievements", "BtnPrivacy",
                                                      "BtnEula", "togglePrivacyPolicy", "BtnQuitOptions"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second tap of a double tap on the pop-up's Confirm or Cancel lands where the first one did,
// once the pop-up has closed: no button that acts on the main screen or in the shop may lie there,
// in any window shape. The unlock button counts though it shows only for a locked world.
class PopupClearanceTest : public ShopScreensTest, public ::testing::WithParamInterface<glm::vec2> {};

// Both axes must overlap, and the comparisons are strict, so rectangles that merely share an edge
// do not count: spans 0 to 10 and 10 to 20 fail on 10 < 10.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Climbs the parents up to the root. The panel itself counts as being under itself.
bool isUnder(const engine::SceneObject& object, const engine::SceneObject& panel) {
    for (const engine::SceneObject* at = &object; at != nullptr; at = at->parent())
        if (at == &panel) return true;
    return false;
}

TEST_P(PopupClearanceTest, ThePopupsButtonsCoverNoButtonThatActs) {
    // The size is set before the menu starts, so the whole scene is laid out for this window
    // shape.
    input.setScreenSize(GetParam());
    startMenu();
    menu->OpenShop();
    menu->BuyPopup->SetActive(true);
    steps(1);
    const engine::SceneObject& shopPanel = ui("ShopPanel");
    const engine::SceneObject& mainScreen = ui("NotGameUI");
    std::vector<const engine::Button*> beneath;
    engine::UiLayout::visitInDrawOrder(*scene, true, [&](engine::SceneObject& object, const auto&) {
        const auto* button = object.GetComponent<engine::Button>();
        // A button that is not interactable would ignore the second tap, so it may lie beneath.
        // Limiting the search to the shop and the main screen also keeps the pop-up's own buttons
        // from being compared with themselves.
        if (button != nullptr && button->interactable &&
            (isUnder(object, shopPanel) || isUnder(object, mainScreen)))
            beneath.push_back(button);
    });
    // Without a minimum, an empty or short list would let the loop below pass while proving
    // nothing.
    ASSERT_GE(beneath.size(), 12u);  // boosters, coin packs, free coins, back, arrows, unlock, shop, options
    for (const char* name : {"BtnBuyConfirm", "BtnBuyCancel"}) {
        const engine::Rect top = ui(name).RequireComponent<engine::RectTransform>().screenRect();
        // A rectangle without width could miss every button simply because it was never laid out.
        ASSERT_GT(top.size().x, 0.0f) << name;
        for (const engine::Button* button : beneath)
            EXPECT_FALSE(
                overlaps(top, button->object().RequireComponent<engine::RectTransform>().screenRect()))
                << name << " lies over " << button->object().name;
    }
}

// Covers tall, wide and nearly square windows. The last has the same 9:16 shape as the first but
// fewer pixels, which shows up anything that depends on absolute size.
INSTANTIATE_TEST_SUITE_P(WindowShapes, PopupClearanceTest,
                         ::testing::Values(glm::vec2(1080.0f, 1920.0f), glm::vec2(1920.0f, 1080.0f),
                                           glm::vec2(1080.0f, 2400.0f), glm::vec2(1536.0f, 2048.0f),
                                           glm::vec2(720.0f, 1280.0f)),
                         [](const auto& info) {
                             // The casts drop the decimals, giving names such as 1080x1920; a
                             // decimal point is not allowed in a test name.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

TEST_F(ShopScreensTest, TheOptionsShowTheVersion) {
    startMenu();
    menu->OpenOptions();
    steps(1);
    // Only the prefix is compared, so a new version number does not break the test.
    EXPECT_TRUE(ui("VersionLabel").RequireComponent<engine::Label>().text.starts_with("Version: "));
}

TEST_F(ShopScreensTest, TheAdvertisementOnScreenShowsItsCountdown) {
    startMenu();
    // The advertising client needs this time to start before an advertisement can be shown.
    wait(AdsReadySeconds);
    ads.show("video");
    wait(1.5);
    EXPECT_TRUE(shown("AdOverlay"));
    EXPECT_EQ(ui("AdCountdown").RequireComponent<engine::Label>().text, "4");
    EXPECT_EQ(ui("AdPlacement").RequireComponent<engine::Label>().text, "video");
    // This makes 5.2 seconds since the advertisement was shown, by which time the overlay must
    // have gone without anyone closing it.
    wait(3.7);
    EXPECT_FALSE(shown("AdOverlay"));
}

}  // namespace
