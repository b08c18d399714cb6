/*
 * Drives the menu's interstitial advertisement and checks two things together: whether a video
 * started, and what menu->shouldAdShow holds afterwards. A table of cases calls ShowInterstitialAd
 * directly with the flag preset. The other two tests arrive there by playing runs and returning to
 * the menu, one of them to see that the end of a video alters nothing when no reward is pending.
 * Starts are counted from the "ad" entries of the event log.
 */
#include "services/InterstitialAdsScript.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/services/AdsSetting.h"
#include "ui/ShopScreensFixture.h"

namespace {

using engine::AdsSetting;

class InterstitialTest : public shoptest::ShopScreensFixture {
protected:
    int interstitialsStarted() const {
        int started = 0;
        // The placement is compared too, because rewarded videos log the same "started" event
        // under "rewardedVideo".
        for (const auto& entry : eventsOf("ad"))
            if (entry.at("event") == "started" && entry.at("placement") == "video") ++started;
        return started;
    }
};

struct AttemptCase {
    const char* name;
    bool hasAds;
    AdsSetting::Mode mode;
    bool owedBefore;
    bool shown;
    bool owedAfter;
    friend void PrintTo(const AttemptCase& c, std::ostream* out) { *out << c.name; }
};

class InterstitialAttemptTest : public InterstitialTest, public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(InterstitialAttemptTest, ShowsAReadyOneAndOwesAMissedOne) {
    const AttemptCase& c = GetParam();
    profile().hasAds = c.hasAds;
    adsSetting.set(c.mode);
    startMenu();
    wait(AdsReadySeconds);
    menu->shouldAdShow = c.owedBefore;

    menu->ad->ShowInterstitialAd();
    EXPECT_EQ(interstitialsStarted(), c.shown ? 1 : 0);
    EXPECT_EQ(menu->ad->IsShowing(), c.shown);
    // With the ads off the flag comes out as it went in: AdsOffAndOwed starts with true, shows
    // nothing and still holds true.
    EXPECT_EQ(menu->shouldAdShow, c.owedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, InterstitialAttemptTest,
    ::testing::Values(AttemptCase{"Ready", true, AdsSetting::Mode::Ready, false, true, false},
                      AttemptCase{"OwedAndReady", true, AdsSetting::Mode::Ready, true, true, false},
                      AttemptCase{"NotReady", true, AdsSetting::Mode::Never, false, false, true},
                      // A player who bought coins is owed nothing, whatever was missed before.
                      AttemptCase{"AdsOff", false, AdsSetting::Mode::Ready, false, false, false},
                      AttemptCase{"AdsOffAndOwed", false, AdsSetting::Mode::Ready, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterstitialTest, OneNotReadyAfterTheThirdRunIsShownAfterTheFourth) {
    adsSetting.set(AdsSetting::Mode::Never);
    startMenu();
    for (int run = 1; run <= 4; ++run) {
        if (run == 4) adsSetting.set(AdsSetting::Mode::Ready);
        playRun(run, 0);
        menu->ReturnToMenu();
        wait(1.0);
        // Expected false, false, true, false for runs 1 to 4: the third run's attempt finds
        // nothing ready and sets the flag, and the fourth shows the owed video and clears it.
        EXPECT_EQ(menu->shouldAdShow, run == 3) << "after run " << run;
    }
    EXPECT_EQ(interstitialsStarted(), 1);
}

TEST_F(InterstitialTest, AnInterstitialEndingWithNoRewardPendingChangesNothing) {
    startMenu();
    wait(AdsReadySeconds);
    playRun(3, 0);
    menu->GameOverUI->SetActive(true);  // the retry button's video offer starts listening
    wait(0.1);
    const std::uint32_t money = profile().Money;
    menu->ReturnToMenu();  // no run count due: show one by hand
    wait(0.1);
    menu->ad->ShowInterstitialAd();
    wait(5.2);
    EXPECT_FALSE(menu->ad->IsShowing());
    EXPECT_FALSE(menu->isInGame);
    EXPECT_EQ(menu->reward, "");
    EXPECT_EQ(profile().Money, money);
}

}  // namespace
