/*
 * Checks when the shop offers its free coins again and what the player sees during the wait. The
 * table-driven tests pass two fixed moments to the shop's static functions, so they need no scene
 * and no running clock. The fixture tests open the shop inside the menu scene, move the device
 * clock and read the button, its text and its ad mark. The last one presses the offer and follows
 * the purchase pop-up from opening to Cancel.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShopScreensFixture.h"
#include "base/DateTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "services/RewardedAd.h"
#include "ui/Shop.h"

namespace {

using holdfast::DateTime;
using holdfast::Duration;
using holdfast::Shop;

DateTime at(int day, int hour, int minute, int second) {
    return DateTime::fromCivil(2025, 6, day, hour, minute, second, DateTime::Kind::Local);
}

// Free coins taken on 1 June at 10:00:00, and the shop looked at later (or, clock set back, earlier).
const DateTime Taken = at(1, 10, 0, 0);

struct CountdownCase {
    const char* name;
    DateTime now;
    bool available;
    const char* shown;
};

class FreeCoinsClockTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(FreeCoinsClockTest, TheOfferReturnsJustAfterTwoHoursAndCountsDownInHoursThenMinutes) {
    const CountdownCase& c = GetParam();
    EXPECT_EQ(Shop::freeCoinsAvailable(Taken, c.now), c.available);
    // The text is compared only while the offer is closed, so the empty strings in the available
    // rows are never checked.
    if (!c.available) {
        EXPECT_EQ(Shop::freeCoinsCountdown(Taken, c.now), c.shown);
    }
}

// HalfAMinuteLater leaves 1:59:30, shown as 1h59, because seconds are dropped and not rounded.
// ExactlyTwoHours leaves nothing but still counts as waiting: the offer needs strictly more than
// two hours.
INSTANTIATE_TEST_SUITE_P(
    Moments, FreeCoinsClockTest,
    ::testing::Values(CountdownCase{"HalfAMinuteLater", at(1, 10, 0, 30), false, "1h59"},
                      CountdownCase{"AnHourLater", at(1, 11, 0, 30), false, "59m"},
                      CountdownCase{"HalfAMinuteLeft", at(1, 11, 59, 30), false, "00m"},
                      CountdownCase{"ExactlyTwoHours", at(1, 12, 0, 0), false, "00m"},
                      CountdownCase{"JustAfter", at(1, 12, 0, 0) + Duration(1), true, ""},
                      CountdownCase{"NextDay", at(2, 9, 0, 0), true, ""},
                      CountdownCase{"ClockSetBackAnHour", at(1, 9, 0, 0), false, "3h00"},
                      // 26 hours to wait: the day is dropped, the hours of the day remain.
                      CountdownCase{"ClockSetBackADay", Taken - Duration::fromHours(24), false, "2h00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FreeCoinsClock, ANewPlayerHasFreeCoinsAtOnce) {
    EXPECT_TRUE(Shop::freeCoinsAvailable(holdfast::Profile().lastFreeCoins, Taken));
}

class FreeCoinsShopTest : public shoptest::ShopScreensFixture {};

// The shop follows the device's clock, which automation moves ("clock +2"), not the host's.
TEST_F(FreeCoinsShopTest, TheOpenShopFollowsTheDeviceClock) {
    // Thirty seconds already gone leave 1:59:30, which puts the text at 1h59 and off the edge of a
    // full two hours.
    profile().lastFreeCoins = clock.now() - Duration::fromSeconds(30);
    openShopWhenAdsAreReady();
    steps(1);
    EXPECT_FALSE(shop().FreeCoinsButton->interactable);
    EXPECT_FALSE(shown("FreeCoinsAd"));
    EXPECT_EQ(shop().FreeCoinsText->text, "1h59");
    EXPECT_FALSE(click("FreeCoinsButton"));

    // The time since the last coins is now over two hours, and the step after it lets the shop
    // refresh its widgets.
    clock.advance(Duration::fromHours(2));
    steps(1);
    EXPECT_TRUE(shop().FreeCoinsButton->interactable);
    EXPECT_TRUE(shown("FreeCoinsAd"));
    EXPECT_EQ(shop().FreeCoinsText->text, "");
}

TEST_F(FreeCoinsShopTest, TheOfferOpensTheVideoPopup) {
    openShopWhenAdsAreReady();
    steps(1);
    ASSERT_TRUE(click("FreeCoinsButton"));
    EXPECT_TRUE(shown("BuyPopup"));
    EXPECT_EQ(menu->BuyPopupText->text, " 300 - 450 " + text(15));
    EXPECT_EQ(menu->WatchAdText->text, text(17));
    EXPECT_EQ(menu->PriceText->text, "");
    EXPECT_FALSE(shown("PriceIcon"));
    EXPECT_EQ(menu->reward, "FreeCoins");
    EXPECT_TRUE(game->pointerTimeout);
    EXPECT_NE(menu->BtnBuyConfirm->object().GetComponent<holdfast::RewardedAd>(), nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"UICLICK"});

    ASSERT_TRUE(click("BtnBuyCancel"));
    // A frame passes before the check, so the component need not vanish within the click itself.
    wait(FrameSeconds);
    EXPECT_EQ(menu->BtnBuyConfirm->object().GetComponent<holdfast::RewardedAd>(), nullptr)
        << "closing the pop-up takes the video offer off the confirm button";
    EXPECT_EQ(menu->reward, "");
    EXPECT_EQ(menu->WatchAdText->text, "");
}

}  // namespace
