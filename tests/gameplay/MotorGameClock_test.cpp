/*
 * Checks the run's 100 ms clock and the extraction of units from a held block. ClockTest starts a
 * run with one pressable block and stops just short of the first tick; its tests then set the
 * game's fields directly, let game time pass and read back timers, display and music requests.
 * ExtractionTest reuses that setup with a table of factors and calls Extract itself instead of
 * waiting for the block to do so.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/Sound.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Fault.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiLayout.h"
#include "playfield/Block.h"
#include "support/GameFixture.h"
#include "support/Seconds.h"
#include "ui/Menu.h"

namespace {

using holdfast::Duration;
using holdfast::GameEvent;
using holdfast::Params;

using gametest::seconds;

class ClockTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Params::profile.first = false;
        block = &addBlock("Block", {0.0f, 0.0f, 0.0f});
        block->pressable = true;
        start();
        game->GameStart();
        // Stopping halfway between two ticks makes a wait of whole tenths cover an exact number of
        // them: wait(3.0) runs from 0.45 s to 3.45 s and takes in the 30 ticks from 0.5 s to 3.4
        // s.
        wait(0.45);  // the first tick is due at 0.5 s
    }
    // Holding the block for a stretch of game time.
    void holdBlock(double seconds) {
        hold(screenPointOf(*block), 2);
        // The two frames spent in hold count towards the stretch, so they are taken off the wait.
        wait(seconds - 2 * FrameSeconds);
    }
    holdfast::Block* block = nullptr;
};

TEST_F(ClockTest, TheClockDrainsWithoutABlockRefillsToTheMaximumAndStopsAtZero) {
    wait(3.0);
    EXPECT_EQ(game->Timer, seconds(7));
    EXPECT_FLOAT_EQ(menu->Clock->fillAmount, 0.7f);

    holdBlock(3.0);
    lift(1);
    EXPECT_EQ(game->Timer, seconds(10));
    holdBlock(2.0);
    EXPECT_EQ(game->Timer, seconds(10)) << "a full clock does not grow";

    lift(1);
    game->Timer = seconds(0.25);  // off the 100 ms grid, to see the clamp
    // Two ticks take 0.25 s down to 0.05 s; the third would reach -0.05 s and has to stop at zero.
    wait(0.2);
    EXPECT_EQ(game->Timer, seconds(0.05));
    EXPECT_FALSE(game->stopped);
    wait(0.1);
    EXPECT_EQ(game->Timer, Duration::zero()) << "never below zero";
    EXPECT_TRUE(game->stopped) << "an empty clock ends the run at the next fixed step";
}

TEST_F(ClockTest, RefillingStopsOnlyOnceTheClockIsAtOrAboveTheMaximum) {
    // At 9.95 s the clock is still below its maximum of 10 s, so one more whole tick goes in and
    // gives 10.05 s; the ticks after it add nothing. The excess is not cut off, and the display's
    // fill passes 1 with it.
    game->Timer = seconds(9.95);
    hold(screenPointOf(*block), 2);
    wait(0.3);
    EXPECT_EQ(game->Timer, seconds(10.05));
    EXPECT_GT(menu->Clock->fillAmount, 1.0f);
}

TEST_F(ClockTest, TheTimerSpeedEventDoublesTheClockButNotTheBoosters) {
    game->currentEvent = GameEvent::TimerSpeed;
    game->ExtractBoost = seconds(5);
    // Ten ticks take 0.2 s each from the clock, 10 - 2 = 8, but 0.1 s each from the booster, 5 - 1
    // = 4. Refilling is doubled too: five ticks of holding add 1 s.
    wait(1.0);
    EXPECT_EQ(game->Timer, seconds(8));
    EXPECT_EQ(game->ExtractBoost, seconds(4));
    holdBlock(0.5);
    EXPECT_EQ(game->Timer, seconds(9));
}

TEST_F(ClockTest, EachBoosterReselectsTheMusicOnceWhenItRunsOut) {
    game->ExtractBoost = seconds(0.2);
    game->WeaponSlow = seconds(0.4);
    game->CheckMusic();
    ASSERT_EQ(musicStates().back(), "RichSlowed");

    wait(0.2);
    EXPECT_EQ(game->ExtractBoost, Duration::zero());
    EXPECT_EQ(musicStates().back(), "Slowed");
    wait(0.2);
    EXPECT_EQ(game->WeaponSlow, Duration::zero());
    EXPECT_EQ(musicStates().back(), "Neutral");

    // Timers already at zero ask for nothing: a forgotten state stays forgotten.
    holdfast::Sound::currentMusic = holdfast::MusicState::None;
    // With the current state at None, a tick that still asked for music would add a request, so an
    // unchanged count after ten ticks shows that none did.
    const auto requests = musicStates().size();
    wait(1.0);
    EXPECT_EQ(musicStates().size(), requests);
}

TEST_F(ClockTest, EveryTickPushesTheRunToTheInGameDisplay) {
    game->score = 12;
    game->ResourceCollected = 12'345;
    game->ExtractBoost = seconds(5);
    game->shield = true;
    Params::profile.WeaponSlower = 3;
    // One tick passes, which is why the booster shows 4.9 and the clock 9.9 / 10 = 0.99.
    wait(0.1);
    EXPECT_EQ(menu->Score->text, "12");
    EXPECT_EQ(menu->_Resources->text, "12.345<size=30>K");
    EXPECT_EQ(menu->timeExtract->text, "4.9<size=20>s");
    EXPECT_EQ(menu->timeWpnSlow->text, "");
    EXPECT_FALSE(menu->btnShield->interactable);
    EXPECT_EQ(menu->txtWpnSlow->text, "×3");
    EXPECT_FLOAT_EQ(menu->Clock->fillAmount, 0.99f);
}

// --- extraction ---

struct ExtractionCase {
    const char* name;
    // The units before scaling, and also the number of the picture: 3 shows Resource3 even when 30
    // units are credited.
    int extract;
    bool boosted;
    GameEvent event;
    int amount;
};

class ExtractionTest : public ClockTest, public ::testing::WithParamInterface<ExtractionCase> {};

TEST_P(ExtractionTest, ScalesTheUnitsShowsThemAtTheFingerAndTakesOneExtraction) {
    const ExtractionCase& c = GetParam();
    const glm::vec2 finger = screenPointOf(*block);
    hold(finger, 2);
    game->ResourceCollected = 100;
    if (c.boosted) game->ExtractBoost = seconds(10);
    game->currentEvent = c.event;
    const int before = block->currentRessource;

    game->Extract(c.extract, *block);

    EXPECT_EQ(game->ResourceCollected, 100 + c.amount);
    EXPECT_EQ(block->currentRessource, before - 1);
    engine::SceneObject& image = popups[1]->GetChild(0);
    EXPECT_TRUE(image.activeSelf());
    EXPECT_EQ(image.GetComponent<engine::Image>()->picture, "Resource" + std::to_string(c.extract));
    EXPECT_EQ(image.GetChild(0).GetComponent<engine::Label>()->text, "+" + std::to_string(c.amount));
    EXPECT_TRUE(popups[1]->GetComponent<engine::Animator>()->isTriggerSet("Go"));
    EXPECT_EQ(sounds().back(), "pop");
    const auto placed = engine::UiLayout::of(image);
    ASSERT_TRUE(placed.has_value());
    const glm::vec2 centre = placed->origin + 0.5f * placed->extent;
    EXPECT_NEAR(centre.x, finger.x, 0.01f);
    EXPECT_NEAR(centre.y, finger.y, 0.01f);
}

// The booster doubles, the extraction event multiplies by five, and the two combine: 3 * 2 * 5 =
// 30 and 4 * 2 * 5 = 40.
INSTANTIATE_TEST_SUITE_P(
    Factors, ExtractionTest,
    ::testing::Values(ExtractionCase{"Plain", 3, false, GameEvent::None, 3},
                      ExtractionCase{"Boosted", 3, true, GameEvent::None, 6},
                      ExtractionCase{"ExtractionEvent", 3, false, GameEvent::Extraction, 15},
                      ExtractionCase{"BoostedDuringTheEvent", 3, true, GameEvent::Extraction, 30},
                      ExtractionCase{"Largest", 4, true, GameEvent::Extraction, 40},
                      ExtractionCase{"OtherEventsDoNotScale", 1, false, GameEvent::TimerSpeed, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTest, AnExtractionWhileNoBlockIsHeldChangesNothing) {
    game->Extract(4, *block);
    EXPECT_EQ(game->ResourceCollected, 0);
    EXPECT_EQ(game->swapCounter, 0);
    EXPECT_EQ(block->currentRessource, 10);
    for (auto* popup : popups) EXPECT_FALSE(popup->GetChild(0).activeSelf());
}

TEST_F(ClockTest, QuickExtractionsTakeThePopupsInTurnStartingWithTheSecond) {
    hold(screenPointOf(*block), 2);
    std::vector<int> used;
    for (int i = 0; i < 5; ++i) {
        // Clearing the triggers first means that one found set belongs to the extraction just
        // made.
        for (auto* popup : popups) popup->GetComponent<engine::Animator>()->ResetTrigger("Go");
        game->Extract(1, *block);
        for (int p = 0; p < 4; ++p)
            if (popups[p]->GetComponent<engine::Animator>()->isTriggerSet("Go")) used.push_back(p);
    }
    EXPECT_EQ(used, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST_F(ClockTest, AnExtractionWithoutAPictureIsAFaultThatCountsNothing) {
    hold(screenPointOf(*block), 2);
    EXPECT_THROW(game->Extract(5, *block), engine::Fault);
    EXPECT_THROW(game->Extract(0, *block), engine::Fault);
    EXPECT_EQ(game->ResourceCollected, 0);
    EXPECT_EQ(block->currentRessource, 10);
}

}  // namespace
