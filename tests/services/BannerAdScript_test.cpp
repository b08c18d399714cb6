/*
 * Tests when the menu's banner ad appears, by starting the menu through the shop fixture, letting
 * time pass and reading the recorded banner events and the client's state. The profile has to be
 * set before startMenu, and waits stand between an action and its expected effect.
 */
#include "services/BannerAdScript.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/services/LocalAdvertisingClient.h"
#include "ui/ShopScreensFixture.h"

namespace {

class BannerTest : public shoptest::ShopScreensFixture {};

TEST_F(BannerTest, AtSceneStartTheBannerWaitsForTheClientAndSitsAtTheBottomCentre) {
    startMenu();
    wait(0.9);
    EXPECT_TRUE(bannerEvents().empty()) << "the client is not up yet";
    wait(1.2);
    // Comparing the whole list also catches a second show, and the assertion guards the front()
    // call below.
    ASSERT_EQ(bannerEvents(), std::vector<std::string>{"show"});
    const auto shownEntry = eventsOf("banner").front();
    EXPECT_EQ(shownEntry.at("placement"), "banner");
    EXPECT_EQ(shownEntry.at("position"), "BottomCenter");
    wait(0.1);
    EXPECT_TRUE(shown("AdBanner")) << "the local client's banner is drawn along the bottom";
}

// first and hasAds go into the profile; shown is the banner state expected once the ads are ready.
struct StartCase {
    const char* name;
    bool first;
    bool hasAds;
    bool shown;
    friend void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }
};

class BannerStartTest : public BannerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(BannerStartTest, NoBannerDuringTheFirstLaunchOrWithTheAdsOff) {
    const StartCase& c = GetParam();
    profile().first = c.first;
    profile().hasAds = c.hasAds;
    startMenu();
    wait(AdsReadySeconds);
    EXPECT_EQ(ads.isBannerShowing(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Profiles, BannerStartTest,
                         ::testing::Values(StartCase{"LaterLaunch", false, true, true},
                                           StartCase{"FirstLaunch", true, true, false},
                                           StartCase{"AdsOff", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerTest, ABannerAskedForDuringARunStaysAway) {
    startMenu();
    wait(AdsReadySeconds);
    touchToStart();
    // Drops what was recorded before the run, so the banner shown in the menu cannot be mistaken
    // for an answer to the request below.
    events.clear();
    menu->bannerAd->ShowBanner();
    wait(1.0);
    EXPECT_TRUE(bannerEvents().empty());
    EXPECT_FALSE(shown("AdBanner"));
}

}  // namespace
