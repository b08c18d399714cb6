/*
 * Follows a rewarded video from the button that offers it to the reward it pays, for the shop's
 * free coins and for the revive after a run. The menu holds the name of the pending reward; the
 * offers listen for the end of a video, and a finished one pays the pending reward and clears it.
 * Around that path the tests cover videos that are skipped, closed or failed, players with the ads
 * off, an end reported twice or heard by two offers, and offers destroyed before the end arrives.
 */
#include "services/RewardedAd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/AdsSetting.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/ShopScreensFixture.h"

namespace {

using engine::AdsSetting;
using engine::AdvertisingClient;
using holdfast::DateTime;
using holdfast::Duration;
using holdfast::RewardedAd;

constexpr double CountdownSeconds = 5.1;  // a shown advertisement's countdown, and a frame or two

class RewardedAdTest : public shoptest::ShopScreensFixture {
protected:
    // The shop's free-coins pop-up, open with its video offer started.
    RewardedAd& openFreeCoinsOffer() {
        openShopWhenAdsAreReady();
        steps(1);
        EXPECT_TRUE(click("FreeCoinsButton"));
        wait(FrameSeconds);
        return offerOn(*menu->BtnBuyConfirm);
    }
    // A run just ended with the retry offer armed, its button on the game-over screen.
    RewardedAd& reachRetryOffer() {
        startMenu();
        wait(AdsReadySeconds);
        playRun(7, 0);
        menu->GameOverUI->SetActive(true);  // what the menu's "GameOver" screen does
        wait(FrameSeconds);
        EXPECT_EQ(menu->retryTimeCurrent, Duration::zero()) << "the offer is armed";
        return offerOn(*menu->GameOverRetry);
    }
    // Throws when the button has no offer, since the callers need a reference; the test then stops
    // with the button's name in the message.
    static RewardedAd& offerOn(const engine::Button& button) {
        RewardedAd* offer = button.object().GetComponent<RewardedAd>();
        if (offer == nullptr) throw engine::Fault("no rewarded advertisement on " + button.object().name);
        return *offer;
    }
    // Looks through all the sounds recorded so far, so clicks and other effects before or after do
    // not matter.
    bool played(const std::string& effect) const {
        const std::vector<std::string> names = sounds();
        return std::find(names.begin(), names.end(), effect) != names.end();
    }
    // Gives the placement of each "ad" entry with this event, in log order: the size tells how
    // many there were, the contents which kind.
    std::vector<std::string> adEvents(const std::string& event) const {
        std::vector<std::string> placements;
        for (const auto& entry : eventsOf("ad"))
            if (entry.at("event") == event) placements.push_back(entry.at("placement"));
        return placements;
    }
};

// --- how a shown video ends ---

struct EndingCase {
    const char* name;
    AdsSetting::Mode mode;
    bool closedByThePlayer;  // the overlay's close button ends it
    bool granted;
    friend void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }
};

// Finished and ClosedByThePlayer run in the same Ready mode, so the close button alone makes the
// difference between a reward and none.
const auto Endings = ::testing::Values(EndingCase{"Finished", AdsSetting::Mode::Ready, false, true},
                                       EndingCase{"Skipped", AdsSetting::Mode::Skip, false, false},
                                       EndingCase{"ClosedByThePlayer", AdsSetting::Mode::Ready, true, false},
                                       EndingCase{"Failed", AdsSetting::Mode::Fail, false, false});

class EndingTest : public RewardedAdTest, public ::testing::WithParamInterface<EndingCase> {
protected:
    // Plays the video the button asks for to its end, as the client's setting has it end.
    void watch(const char* button) {
        // The mode is set before the click, so that it already holds when the video starts.
        adsSetting.set(GetParam().mode);
        // A failed ASSERT leaves only this function, and the calling test goes on with its own
        // checks. The macro also requires the function to return void.
        ASSERT_TRUE(click(button));
        wait(FrameSeconds);
        ASSERT_EQ(adEvents("started"), std::vector<std::string>{"rewardedVideo"});
        if (GetParam().closedByThePlayer) {
            ASSERT_TRUE(click("BtnAdClose"));
        }
        // The whole countdown passes even when the player has closed the video, so a second end
        // coming from the countdown would appear as a second "finished" entry. Skipped and failed
        // videos log "finished" as well; the event tells that the video ended, not that it paid.
        wait(CountdownSeconds);
        ASSERT_EQ(adEvents("finished").size(), 1u);
    }
};

// Adds nothing of its own; the separate type gives this test its own suite, so the Endings table
// can be instantiated for it and for the revive test independently.
class FreeCoinsEndingTest : public EndingTest {};

TEST_P(FreeCoinsEndingTest, OnlyAFinishedVideoGrantsTheFreeCoins) {
    profile().Money = 100;
    profile().MoneyBought = 40;
    const DateTime before = profile().lastFreeCoins;
    openFreeCoinsOffer();

    watch("BtnBuyConfirm");
    EXPECT_FALSE(shown("BuyPopup"));
    // Cleared by a refused ending too. A reward left pending would be paid by the next video that
    // finishes.
    EXPECT_EQ(menu->reward, "");
    EXPECT_TRUE(game->pointerTimeout) << "the shop is still open";
    // Measured on MoneyBought, which has the whole grant at once, while Money is given another
    // second below to catch up. A grant of 301 takes MoneyBought from 40 to 341 and Money from 100
    // to 401.
    const std::uint32_t coins = profile().MoneyBought - 40;
    if (!GetParam().granted) {
        EXPECT_EQ(coins, 0u);
        EXPECT_EQ(profile().Money, 100u);
        EXPECT_EQ(profile().lastFreeCoins, before);
        EXPECT_FALSE(played("win1"));
        return;
    }
    // The size of the grant varies, so the test checks its bounds, 301 and 450, both included.
    EXPECT_GE(coins, 301u);
    EXPECT_LE(coins, 450u);
    EXPECT_TRUE(played("win1"));
    EXPECT_LT((clock.now() - profile().lastFreeCoins).totalSeconds(), 0.2)
        << "dated by the device clock when the video ended";
    wait(1.0);
    EXPECT_EQ(profile().Money, 100 + coins) << "counted in";
    EXPECT_FALSE(shop().FreeCoinsButton->interactable) << "the next free coins are two hours away";
}

INSTANTIATE_TEST_SUITE_P(Endings, FreeCoinsEndingTest, Endings,
                         [](const auto& info) { return std::string(info.param.name); });

class ReviveEndingTest : public EndingTest {};

TEST_P(ReviveEndingTest, OnlyAFinishedVideoRevivesTheRun) {
    reachRetryOffer();

    watch("GameOverRetry");
    EXPECT_EQ(menu->reward, "");
    if (GetParam().granted) {
        EXPECT_TRUE(menu->isInGame);
        EXPECT_TRUE(game->started);
        EXPECT_FALSE(game->canRetry) << "one revive per run";
    } else {
        EXPECT_FALSE(menu->isInGame) << "back on the main screen without a retry";
        EXPECT_FALSE(game->started);
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, ReviveEndingTest, Endings,
                         [](const auto& info) { return std::string(info.param.name); });

// --- a player who bought a coin pack ---

TEST_F(RewardedAdTest, WithTheAdsOffTheFreeCoinsComeAtOnce) {
    profile().hasAds = false;
    profile().MoneyBought = 0;
    openFreeCoinsOffer();
    ASSERT_TRUE(click("BtnBuyConfirm"));
    // No video was started, so the reward did not come by way of one.
    EXPECT_TRUE(adEvents("started").empty());
    EXPECT_GE(profile().MoneyBought, 301u);
    EXPECT_TRUE(played("win1"));
    EXPECT_FALSE(shown("BuyPopup"));
}

TEST_F(RewardedAdTest, WithTheAdsOffTheRetryRevivesAtOnce) {
    profile().hasAds = false;
    reachRetryOffer();
    ASSERT_TRUE(click("GameOverRetry"));
    EXPECT_TRUE(adEvents("started").empty());
    EXPECT_TRUE(menu->isInGame);
    EXPECT_FALSE(game->canRetry);
}

TEST_F(RewardedAdTest, TheOfferIsClickableOnlyOnceTheClientReportsTheVideoReady) {
    profile().hasAds = false;  // even a reward granted without a video waits for the client
    startMenu();
    menu->OpenShop();
    steps(1);
    ASSERT_TRUE(click("FreeCoinsButton"));
    wait(FrameSeconds);
    // click returns false here because the button cannot be pressed yet, and true once the wait
    // has let the video become ready.
    EXPECT_FALSE(click("BtnBuyConfirm"));
    wait(AdsReadySeconds);
    EXPECT_TRUE(click("BtnBuyConfirm"));
}

// --- one grant per finished video ---

TEST_F(RewardedAdTest, AFreeCoinsVideoReportedTwiceGrantsOnce) {
    profile().MoneyBought = 0;
    RewardedAd& offer = openFreeCoinsOffer();
    // Reports the end by hand, with no video shown. Opening the pop-up has already made the free
    // coins the pending reward, so this first call pays them and the second finds nothing left to
    // pay.
    offer.OnFinished("rewardedVideo", AdvertisingClient::ShowResult::Finished);
    const std::uint32_t granted = profile().MoneyBought;
    offer.OnFinished("rewardedVideo", AdvertisingClient::ShowResult::Finished);
    EXPECT_EQ(profile().MoneyBought, granted);
    EXPECT_GE(granted, 301u);
}

TEST_F(RewardedAdTest, ARetryVideoReportedTwiceRevivesOnce) {
    RewardedAd& offer = reachRetryOffer();
    // Nobody clicked the retry button, so the test sets the pending reward itself; without it the
    // first report would revive nothing.
    menu->Reward("Revive");
    offer.OnFinished("rewardedVideo", AdvertisingClient::ShowResult::Finished);
    ASSERT_TRUE(menu->isInGame);
    game->Timer = Duration::fromSeconds(1);  // the revived run goes on
    offer.OnFinished("rewardedVideo", AdvertisingClient::ShowResult::Finished);
    EXPECT_EQ(game->Timer, Duration::fromSeconds(1)) << "a second revive would refill the clock";
}

// Once a run has ended, the retry button's video offer listens for good; the free-coins offer opened
// later listens too, and both hear the one video.
TEST_F(RewardedAdTest, TwoListeningOffersGrantOneVideoOnce) {
    reachRetryOffer();
    menu->ReturnToMenu();
    wait(1.0);
    profile().MoneyBought = 0;
    menu->OpenShop();
    steps(1);
    ASSERT_TRUE(click("FreeCoinsButton"));
    wait(FrameSeconds);
    ASSERT_TRUE(click("BtnBuyConfirm"));
    wait(CountdownSeconds + 1.0);
    const std::uint32_t granted = profile().MoneyBought;
    EXPECT_GE(granted, 301u);
    // The upper bound is what catches a double grant: two grants come to at least 602 coins.
    EXPECT_LE(granted, 450u);
}

// --- an offer that is gone ---

enum class Removal { None, Component, Object };

struct RemovalCase {
    const char* name;
    Removal removal;
    bool granted;
    friend void PrintTo(const RemovalCase& c, std::ostream* out) { *out << c.name; }
};

class RemovedOfferTest : public RewardedAdTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovedOfferTest, AnOfferThatIsGoneIsNeverCalledBack) {
    engine::SceneObject& button = scene->CreateObject("OfferButton", scene->Find("Canvas"));
    button.AddComponent<engine::RectTransform>();
    button.AddComponent<engine::Image>();
    button.AddComponent<engine::Button>();
    RewardedAd& offer = button.AddComponent<RewardedAd>();
    // Gives the new offer time to start listening. The pop-up and the retry screen stay closed, so
    // this offer is the only one that can pay the reward.
    openShopWhenAdsAreReady();
    profile().MoneyBought = 0;
    switch (GetParam().removal) {
        case Removal::None:
            break;
        case Removal::Component:
            scene->Destroy(offer);
            break;
        case Removal::Object:
            scene->Destroy(button);
            break;
    }
    // Lets a frame pass so that the removal has taken effect before a video is shown.
    wait(FrameSeconds);
    // Drops the lines logged so far, so that the fault check at the end sees only what follows the
    // removal.
    logLines.clear();

    menu->Reward("FreeCoins");
    ads.show("video");  // any placement's end reaches the listeners
    wait(CountdownSeconds);
    EXPECT_EQ(profile().MoneyBought > 0, GetParam().granted);
    // With the offer gone nobody collects the reward, so it is still pending after the video.
    EXPECT_EQ(menu->reward, GetParam().granted ? "" : "FreeCoins");
    for (const std::string& line : logLines) EXPECT_FALSE(line.starts_with("fault")) << line;
}

// The Kept case proves that the setup does pay when the offer lives; without it the two removals
// could pass with an offer that never listened.
INSTANTIATE_TEST_SUITE_P(Removals, RemovedOfferTest,
                         ::testing::Values(RemovalCase{"Kept", Removal::None, true},
                                           RemovalCase{"ComponentDestroyed", Removal::Component, false},
                                           RemovalCase{"ButtonDestroyed", Removal::Object, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedAdTest, AnEndWithNoRewardPendingChangesNothing) {
    RewardedAd& offer = openFreeCoinsOffer();
    // Opening the pop-up left a reward pending, and it has to go for this test to mean anything.
    menu->reward.clear();
    offer.OnFinished("video", AdvertisingClient::ShowResult::Finished);
    EXPECT_TRUE(shown("BuyPopup"));
    EXPECT_EQ(profile().MoneyBought, 0u);
}

}  // namespace
