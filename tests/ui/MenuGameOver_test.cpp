/*
 * Checks what the menu does when a run ends: it fills in the figures, keeps the best score of the
 * world played, works out the coins and offers a retry for a limited time. Each test sets the
 * profile or the advertising setting first, then starts the menu and ends a run, as the offer
 * depends on whether an advertisement is ready at that moment. The timing tests then advance frame
 * by frame and read the scene's clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "localisation/Translate.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playfield/Generation.h"

namespace {

using holdfast::Duration;
using holdfast::Menu;

class GameOverTest : public menutest::MenuFixture {
protected:
    bool retryOffered() const { return menu->GameOverRetry->object().activeSelf(); }
};

// --- the run's figures and the best score ---

struct RecordCase {
    const char* name;
    std::uint32_t best;
    int score;
    bool newRecord;
};

// The fixture already is a googletest Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class NewRecordTest : public GameOverTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(NewRecordTest, OnlyAScoreAboveTheBestIsARecordAndReplacesIt) {
    const RecordCase& c = GetParam();
    profile().currentTheme(0);
    profile().BestScore()[0] = c.best;
    // A marker in another world's slot, which shows whether the record is written to the wrong
    // index.
    profile().BestScore()[1] = 7;
    startMenu();
    touchToStart();
    // Called directly, so that the score reaches the menu exactly as given, negative ones
    // included.
    menu->OnGameEnd(c.score, 19);

    EXPECT_EQ(menu->GameOverBest->text, std::to_string(c.best)) << "the previous best first";
    EXPECT_EQ(menu->GameOverNewRecord->text, c.newRecord ? holdfast::Translate::GetText(31) : "");
    EXPECT_EQ(profile().BestScore()[0], c.newRecord ? static_cast<std::uint32_t>(c.score) : c.best);
    EXPECT_EQ(profile().BestScore()[1], 7u) << "only the world played";
    EXPECT_EQ(menu->GameOverScore->text, std::to_string(c.score));
    EXPECT_EQ(menu->GameOverResources->text, "19");
    EXPECT_EQ(menu->GameOverMoney->text, "+ 0");
}

// A tie is no record. Mixed signs need care: -3 read as unsigned would be 4,294,967,293 and beat
// 0, while a best of 3,000,000,000 read as signed would be negative and lose to any score from 0
// up.
INSTANTIATE_TEST_SUITE_P(
    Scores, NewRecordTest,
    ::testing::Values(RecordCase{"Below", 40, 39, false}, RecordCase{"Equal", 40, 40, false},
                      RecordCase{"Above", 40, 41, true}, RecordCase{"FirstScore", 0, 1, true},
                      RecordCase{"Zero", 0, 0, false}, RecordCase{"Negative", 0, -3, false},
                      // Unsigned bests above the signed range still compare right.
                      RecordCase{"BestAboveSignedRange", 3'000'000'000u, 2'000'000'000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameOverTest, SevenUnitsAtMultiplierOneEarnOneCoin) {
    startMenu();
    area->Multiplier = 1.0f;
    playRun(3, 7);
    EXPECT_EQ(menu->MoneyToAdd, 1u) << "7 x 0.25 = 1.75, truncated";
    EXPECT_EQ(profile().Money, 0u) << "credited only on the way back";
}

TEST_F(GameOverTest, TheGameOverScreenIsAskedForOnce) {
    startMenu();
    playRun(3, 7);
    EXPECT_TRUE(menu->animator->isTriggerSet("GameOver"));
}

// --- the retry offer ---

TEST_F(GameOverTest, AnArmedOfferDrainsInOneHundredStepsAndThenWithdrawsTheButton) {
    startMenu();
    wait(AdsReadySeconds);
    // Starts the gauge full, so that the first change seen below is the step to 0.99.
    menu->RetryProgress->fillAmount = 1.0f;
    playRun(12, 30);
    const double over = scene->time();
    ASSERT_TRUE(retryOffered());
    EXPECT_EQ(menu->retryTimeCurrent, Duration::zero());

    std::vector<float> fills;
    std::vector<double> times;
    double hiddenAt = -1.0;
    // The frame limit makes a button that never goes fail the test instead of hanging it.
    for (int frame = 0; frame < 8 * 60 && hiddenAt < 0.0; ++frame) {
        wait(FrameSeconds);
        if (menu->RetryProgress->fillAmount != (fills.empty() ? 1.0f : fills.back())) {
            fills.push_back(menu->RetryProgress->fillAmount);
            times.push_back(scene->time());
        }
        if (!retryOffered()) hiddenAt = scene->time();
    }
    // One hundred steps of at least 0.05 s give the five seconds expected below; the fill runs
    // from 0.99 at step 0 to about 0 at step 99.
    ASSERT_EQ(fills.size(), 100u);
    for (std::size_t i = 0; i < fills.size(); ++i)
        EXPECT_NEAR(fills[i], 0.99f - 0.01f * i, 1e-6f) << "step " << i;
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.05 - 1e-9) << "step " << i;
    EXPECT_GE(hiddenAt - over, 5.0) << "never before five seconds";
    // Exact equality holds because both values are the scene time read in the same frame.
    EXPECT_EQ(hiddenAt, times.back()) << "the button goes with the last step";
    EXPECT_EQ(menu->retryTimeCurrent, menu->retryTime);
}

TEST_F(GameOverTest, WithoutAReadyAdvertisementTheOfferIsWithdrawnAtOnce) {
    adsSetting.set(engine::AdsSetting::Mode::Never);
    startMenu();
    // Waits as long as the armed case does, so the missing advertisement is due to the setting and
    // not to an early game over.
    wait(AdsReadySeconds);
    menu->RetryProgress->fillAmount = 1.0f;
    playRun(12, 30);
    // A used-up countdown has retryTimeCurrent equal to retryTime; an armed one starts at zero.
    EXPECT_EQ(menu->retryTimeCurrent, menu->retryTime);
    EXPECT_FALSE(retryOffered()) << "the countdown's first step hides it straight away";
    wait(1.0);
    EXPECT_FALSE(retryOffered());
    EXPECT_FLOAT_EQ(menu->RetryProgress->fillAmount, 1.0f) << "the gauge is left alone";
}

TEST_F(GameOverTest, ARetriedRunIsNotOfferedAnotherRetry) {
    startMenu();
    wait(AdsReadySeconds);
    playRun(12, 30);
    ASSERT_TRUE(retryOffered());
    wait(1.0);

    // Continues the run and clears canRetry, which is why the second game over below withdraws the
    // offer without a countdown.
    menu->Retry();
    EXPECT_TRUE(menu->animator->isTriggerSet("Retry"));
    EXPECT_TRUE(game->started) << "the same run goes on";
    EXPECT_FALSE(game->canRetry);
    wait(1.0);
    game->GameOver();
    EXPECT_FALSE(retryOffered()) << "hidden by the game over itself";
    EXPECT_EQ(menu->retryTimeCurrent, menu->retryTime);
    wait(FrameSeconds);
    EXPECT_FALSE(retryOffered());

    // Only a new run sets canRetry again, so the test goes back to the menu and touches the start
    // block once more.
    menu->ReturnToMenu();
    wait(1.0);
    touchToStart();
    EXPECT_TRUE(game->canRetry) << "the next run may be retried again";
}

}  // namespace
