/*
 * Checks what ReturnToMenu makes of a finished run: coins, records, leaderboard, achievements, the
 * interstitial and the banner. A test starts the menu, ends a run with chosen figures, calls
 * ReturnToMenu and compares the profile, the widgets and the recorded events. Some effects are
 * there as soon as the call returns, while the coin balance, the start block and the banner follow
 * in later frames, so the waits are part of the checks. Tests that need advertising first wait
 * AdsReadySeconds for the client.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playfield/Block.h"
#include "playfield/Generation.h"
#include "support/Seconds.h"

namespace {

using holdfast::Duration;
using holdfast::Menu;

using gametest::seconds;

class ReturnTest : public menutest::MenuFixture {
protected:
    // A run that ends with these figures and the way back to the main screen, with time for the
    // start block to come back.
    void playAndReturn(std::int64_t score, int resource) {
        playRun(score, resource);
        wait(0.1);
        menu->ReturnToMenu();
        // Tests that play several runs in a row start the next one from that block.
        wait(1.0);
    }
    // The banner shows at scene start once the client is up; the run hides it.
    std::vector<std::string> bannerEventsSinceTheRunStarted() const {
        const std::vector<std::string> all = bannerEvents();
        EXPECT_FALSE(all.empty());
        // Drops the first event, the show at scene start. With no events the expectation above has
        // failed, and the empty list is returned because begin plus one would lie past its end.
        return all.empty() ? all : std::vector<std::string>(all.begin() + 1, all.end());
    }
    std::vector<std::int64_t> leaderboardScores() const {
        std::vector<std::int64_t> scores;
        for (const auto& entry : eventsOf("leaderboard")) {
            // Checked for each entry, so a score sent to another world's board fails here and not
            // only in the comparison of scores.
            EXPECT_EQ(entry.at("id"), "leaderboard_valley");
            scores.push_back(entry.at("score"));
        }
        return scores;
    }
};

TEST_F(ReturnTest, TheWayBackCreditsTheRunsCoinsOnceAndPutsTheMainScreenBack) {
    // Both totals start above zero to show that the coins are added and do not replace them: 500 +
    // 20 = 520 and 70 + 20 = 90.
    profile().Money = 500;
    profile().MoneyCollected = 70;
    startMenu();
    // Set before the run ends, because the game over works out MoneyToAdd from it.
    area->Multiplier = 2.0f;
    playRun(12, 41);  // 41 x 0.5 = 20.5 coins
    ASSERT_EQ(menu->MoneyToAdd, 20u);
    // The next three lines move state away from its resting values, so the checks below can tell
    // that the return resets it.
    menu->reward = "Revive";
    menu->RetryProgress->fillAmount = 0.3f;
    menu->FingerTutorial[0]->SetActive(false);
    wait(0.1);

    menu->ReturnToMenu();
    EXPECT_EQ(menu->reward, "");
    EXPECT_EQ(musicStates().back(), "Lobby");
    EXPECT_FLOAT_EQ(menu->RetryProgress->fillAmount, 1.0f);
    EXPECT_TRUE(menu->animator->isTriggerSet("Return"));
    EXPECT_EQ(profile().MoneyCollected, 90u);
    EXPECT_EQ(menu->MoneyToAdd, 0u);
    EXPECT_FALSE(game->pointerTimeout);
    EXPECT_FALSE(menu->isInGame);
    EXPECT_TRUE(menu->FingerTutorial[0]->activeSelf());
    // The label still names the 20 coins although MoneyToAdd is already zero, so the amount has to
    // be taken before the reset.
    EXPECT_EQ(menu->AddMoney->text, "+ 20");
    EXPECT_EQ(leaderboardScores(), std::vector<std::int64_t>{12});

    wait(1.0);
    EXPECT_EQ(profile().Money, 520u);
    EXPECT_EQ(menu->Money->text, "520");
    EXPECT_EQ(area->currentBlock.get(), startBlock) << "the area's Reset put the start block back";
    // The record counts units, not the coins they were worth.
    EXPECT_EQ(profile().ResourceExtracted()[0], 41u);
}

TEST_F(ReturnTest, ARetriedRunIsCreditedOnceWithBothPartsAfterItsSecondGameOver) {
    startMenu();
    wait(AdsReadySeconds);
    area->Multiplier = 1.0f;
    playRun(8, 40);
    // 40 units at multiplier 1 give 40 x 0.25 = 10 coins.
    EXPECT_EQ(menu->MoneyToAdd, 10u);
    menu->Retry();
    wait(1.0);
    // The units go on from the first part: 40 + 25 = 65, and 65 x 0.25 = 16.25 gives 16 coins.
    // Adding that to the earlier 10 would credit 26.
    game->ResourceCollected += 25;
    game->score = 20;
    game->GameOver();
    EXPECT_EQ(menu->GameOverScore->text, "20");
    EXPECT_EQ(menu->GameOverResources->text, "65");
    EXPECT_EQ(menu->MoneyToAdd, 16u) << "65 units: the whole run, once";
    menu->ReturnToMenu();
    wait(1.0);
    EXPECT_EQ(profile().Money, 16u);
    EXPECT_EQ(profile().MoneyCollected, 16u);
    // The 8 of the first game over is not submitted; only the way back sends a score.
    EXPECT_EQ(leaderboardScores(), std::vector<std::int64_t>{20});
}

TEST_F(ReturnTest, TheLeaderboardGetsTheScoreOfEveryRunBestOrNot) {
    startMenu();
    playAndReturn(30, 0);
    // Lower than the best score, yet still sent; the next run merely equals the best and is sent
    // as well.
    playAndReturn(10, 0);
    playAndReturn(30, 0);
    EXPECT_EQ(leaderboardScores(), (std::vector<std::int64_t>{30, 10, 30}));
    EXPECT_EQ(profile().BestScore()[0], 30u);
}

struct TimeCase {
    const char* name;
    double inGame;
    std::uint64_t added;
};

class RunTimeTest : public ReturnTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(RunTimeTest, TheWholeSecondsOfTheRunAreRecordedOnTheWayBack) {
    profile().TimeInGame()[0] = 100;
    startMenu();
    touchToStart();
    // Overwritten directly before the game over, with no frame between that could add to it.
    game->timeInGame = seconds(GetParam().inGame);
    game->GameOver();
    EXPECT_EQ(profile().TimeInGame()[0], 100u) << "not at the game over";
    menu->ReturnToMenu();
    // Fractions are cut off, not rounded: 12.95 seconds add 12 and 0.95 adds nothing to the 100
    // already recorded.
    EXPECT_EQ(profile().TimeInGame()[0], 100 + GetParam().added);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunTimeTest,
                         ::testing::Values(TimeCase{"TwelvePointNineFive", 12.95, 12},
                                           TimeCase{"UnderASecond", 0.95, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the interstitial ---

TEST_F(ReturnTest, AnInterstitialIsAskedForAfterEveryThirdRunStartedSinceLaunch) {
    startMenu();
    std::vector<int> askedAfter;
    for (int run = 1; run <= 9; ++run) {
        // The counter is compared around each run, so a request is tied to the return that caused
        // it.
        const int before = interstitialsAsked();
        playAndReturn(run, 0);
        if (interstitialsAsked() > before) askedAfter.push_back(run);
    }
    EXPECT_EQ(askedAfter, (std::vector<int>{3, 6, 9}));
}

TEST_F(ReturnTest, AMissedInterstitialIsAskedForAgainAtTheNextReturn) {
    startMenu();
    // The third return uses up the regular request, so a second one after run 4 can only come from
    // the flag.
    for (int run = 1; run <= 3; ++run) playAndReturn(run, 0);
    ASSERT_EQ(interstitialsAsked(), 1);
    menu->shouldAdShow = true;  // what the bridge records when none was ready
    playAndReturn(4, 0);
    EXPECT_EQ(interstitialsAsked(), 2) << "run 4 is not a third run, but the missed one is owed";
}

TEST_F(ReturnTest, ARetryDoesNotCountAsANewRun) {
    startMenu();
    wait(AdsReadySeconds);
    playAndReturn(1, 0);
    playAndReturn(2, 0);
    // The third run is ended but not yet left, so that Retry can carry it on.
    playRun(3, 0);
    menu->Retry();
    wait(1.0);
    game->GameOver();
    menu->ReturnToMenu();
    // Had the retry counted, this would be 4, which is not a multiple of three, and no
    // interstitial would be due.
    EXPECT_EQ(menu->gameCount, 3);
    EXPECT_EQ(interstitialsAsked(), 1);
}

// --- games-played achievements ---

struct GamesCase {
    // Includes the run that the test itself plays.
    std::int32_t totalRuns;
    const char* unlocked;  // null: none
};

class GamesPlayedTest : public ReturnTest, public ::testing::WithParamInterface<GamesCase> {};

TEST_P(GamesPlayedTest, OnlyTheMilestoneCountsUnlockTheirAchievement) {
    // Runs over every world count: most of them were played in another world.
    profile().NumberOfGames()[3] = static_cast<std::uint32_t>(GetParam().totalRuns - 1);
    startMenu();
    playRun(1, 0);
    menu->ReturnToMenu();
    std::vector<std::string> ids;
    // Other achievements may be unlocked by the same run and are left out.
    for (const std::string& id : achievementIds())
        if (id.starts_with("achievement_play_")) ids.push_back(id);
    if (GetParam().unlocked == nullptr)
        EXPECT_TRUE(ids.empty()) << ids.front();
    else
        EXPECT_EQ(ids, std::vector<std::string>{GetParam().unlocked});
}

// The totals must match exactly. 21, 199 and 201 lie next to a milestone and unlock nothing, and
// 400 shows that a multiple of one is not enough.
INSTANTIATE_TEST_SUITE_P(
    Totals, GamesPlayedTest,
    ::testing::Values(GamesCase{1, "achievement_play_1"}, GamesCase{5, "achievement_play_5"},
                      GamesCase{10, "achievement_play_10"}, GamesCase{20, "achievement_play_20"},
                      GamesCase{40, "achievement_play_40"}, GamesCase{50, "achievement_play_50"},
                      GamesCase{100, "achievement_play_100"}, GamesCase{200, "achievement_play_200"},
                      GamesCase{2, nullptr}, GamesCase{21, nullptr}, GamesCase{199, nullptr},
                      GamesCase{201, nullptr}, GamesCase{400, nullptr}),
    [](const auto& info) { return "Total" + std::to_string(info.param.totalRuns); });

// --- the banner ---

TEST_F(ReturnTest, TheBannerComesBackHalfASecondAfterTheReturnOnceNoAdvertisementIsOnScreen) {
    startMenu();
    wait(AdsReadySeconds);
    playRun(1, 0);
    ads.show("video");  // an advertisement on screen for its five-second countdown
    wait(FrameSeconds);
    ASSERT_TRUE(ads.isShowing());
    menu->ReturnToMenu();
    // Well past the half second but still within the five-second countdown, so only the
    // advertisement holds the banner back. The next wait brings the total to six seconds, after
    // its end.
    wait(4.0);
    EXPECT_EQ(bannerEventsSinceTheRunStarted(), std::vector<std::string>{"hide"})
        << "not while the advertisement is up";
    wait(2.0);
    EXPECT_EQ(bannerEventsSinceTheRunStarted(), (std::vector<std::string>{"hide", "show"}));
}

TEST_F(ReturnTest, TheBannerWaitsHalfASecond) {
    startMenu();
    wait(AdsReadySeconds);
    playRun(1, 0);
    menu->ReturnToMenu();
    // The two waits enclose the half second: nothing at 0.45 seconds, the banner by 0.55.
    wait(0.45);
    EXPECT_EQ(bannerEventsSinceTheRunStarted(), std::vector<std::string>{"hide"});
    wait(0.1);
    EXPECT_EQ(bannerEventsSinceTheRunStarted(), (std::vector<std::string>{"hide", "show"}));
}

TEST_F(ReturnTest, NoBannerWhileTheFirstLaunchIsUnfinished) {
    startMenu();
    wait(AdsReadySeconds);
    playRun(1, 0);
    // Set only after the run, so that it is the return that meets an unfinished first launch.
    profile().first = true;
    menu->ReturnToMenu();
    wait(1.0);
    EXPECT_EQ(bannerEventsSinceTheRunStarted(), std::vector<std::string>{"hide"});
}

}  // namespace
