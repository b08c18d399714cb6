/*
 * Puts a simulated finger on the playfield and checks when a block becomes held, when it is let go
 * and when the hazard ends the run. Tests move the finger with hold, holdWithoutSteps and lift,
 * then read the game's flags, the block's Pressed animator bool and the logged sounds and events.
 * A press carries over from one hold call to the next until lift is called, so the order of these
 * calls is part of what is tested. Several tests change game fields directly to reach a state
 * without playing up to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "playfield/Block.h"
#include "support/GameFixture.h"
#include "ui/Menu.h"

namespace {

using holdfast::Duration;
using holdfast::GameEvent;
using holdfast::Params;

// Two blocks side by side on the playfield, with the hazard parked where tests move it.
class PointerTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The first launch has its own rule for presses on empty space, so it is off here and one
        // test turns it back on.
        Params::profile.first = false;
        left = &addBlock("LeftBlock", {-0.6f, 0.0f, 0.0f});
        right = &addBlock("RightBlock", {0.6f, 0.0f, 0.0f});
        // A block that is not pressable is ignored under the finger, so both are made pressable
        // before any test touches them.
        left->pressable = true;
        right->pressable = true;
        // At y = 3 the hazard is clear of both blocks, which sit at y = 0. Its z of 1 is kept when
        // a test moves it over a block.
        hazard = &addHazard("Weapon", {0.0f, 3.0f, 1.0f});
        start();
    }
    // Starts the run by a direct call and leaves the finger down on the left block. A failed
    // ASSERT returns from this helper only, not from the test that called it.
    void startRun() {
        game->GameStart();
        hold(screenPointOf(*left), 3);
        ASSERT_TRUE(game->hasHit);
        ASSERT_EQ(game->lastBlockHit.get(), left);
    }
    // The hazard sweeps in between the camera and the held block.
    void hazardOverLeftBlock() { hazard->localPosition = {-0.6f, 0.0f, 1.0f}; }
    bool pressed(const holdfast::Block& block) const { return block.animator->GetBool("Pressed"); }
    int count(const std::string& sound) const {
        // One local copy is kept because begin and end must come from the same container.
        const auto played = sounds();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }

    holdfast::Block* left = nullptr;
    holdfast::Block* right = nullptr;
    engine::SceneObject* hazard = nullptr;
};

TEST_F(PointerTest, HoldingABlockPressesItAndLiftingReleasesItAtTheNextFixedStep) {
    hold(screenPointOf(*left), 3);
    EXPECT_TRUE(game->started) << "the first touch of a block starts the run";
    EXPECT_TRUE(pressed(*left));
    EXPECT_TRUE(game->IsInvoking("TimeOnBlockCounter"));
    // The longer hold gives the repeating TimeOnBlockCounter time to add something.
    hold(screenPointOf(*left), 60);
    EXPECT_GT(game->timeOnBlock, Duration::zero());

    lift(2);
    EXPECT_FALSE(game->hasHit);
    EXPECT_FALSE(game->pointerOn);
    EXPECT_FALSE(pressed(*left));
    EXPECT_FALSE(game->IsInvoking("TimeOnBlockCounter"));
}

TEST_F(PointerTest, DuringTheInvincibleEventTheHazardPassesOverTheFingerHarmlessly) {
    startRun();
    // The event is the only difference from the set-up in which DeathTest expects a death, so it
    // alone accounts for the survival.
    game->currentEvent = GameEvent::Invincible;
    hazardOverLeftBlock();
    hold(screenPointOf(*left), 30);
    EXPECT_TRUE(game->started);
    EXPECT_TRUE(game->hasHit);
    EXPECT_TRUE(pressed(*left));
    EXPECT_EQ(count("FaucilHit"), 0);
}

TEST_F(PointerTest, TheShieldAbsorbsOneTouchThenGivesHalfASecondOfGrace) {
    startRun();
    game->shield = true;
    // The shield was set as a plain field, so the music has to be chosen again by hand. Asserting
    // "Muffled" first means the later "Neutral" proves a change.
    game->CheckMusic();
    ASSERT_EQ(musicStates().back(), "Muffled");
    hazardOverLeftBlock();

    hold(screenPointOf(*left), 1);
    EXPECT_EQ(count("metal"), 1);
    EXPECT_FALSE(game->shield);
    EXPECT_EQ(musicStates().back(), "Neutral");
    EXPECT_TRUE(game->weaponTimeout);

    hold(screenPointOf(*left), 25);  // still inside the grace
    EXPECT_TRUE(game->started);
    EXPECT_EQ(count("metal"), 1);
    EXPECT_TRUE(game->hasHit) << "the block stays held under the hazard";

    // The hazard has not moved. Once the grace runs out the same touch counts again, and with the
    // shield spent it ends the run.
    hold(screenPointOf(*left), 10);
    EXPECT_FALSE(game->weaponTimeout);
    EXPECT_TRUE(game->stopped);
    EXPECT_EQ(count("FaucilHit"), 1);
}

// The parameter is the vibration setting, so each check runs with it on and off.
class DeathTest : public PointerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DeathTest, ADeathIsCountedOnceWithItsSoundAndAVibrationOnlyWhenSwitchedOn) {
    Params::vibrate = GetParam();
    // Starting at 4 rather than 0 shows that a death adds to the stored count: 4 becomes 5,
    // however often the finger meets the hazard afterwards.
    Params::profile.Death()[0] = 4;
    startRun();
    hazardOverLeftBlock();
    holdWithoutSteps(screenPointOf(*left), 3);  // casts before any fixed step sees the run ended
    hold(screenPointOf(*left), 30);             // the finger stays on the hazard after the run ended

    EXPECT_EQ(Params::profile.Death()[0], 5u);
    EXPECT_EQ(count("FaucilHit"), 1);
    EXPECT_EQ(eventsOf("vibrate").size(), GetParam() ? 1u : 0u);
    EXPECT_TRUE(game->stopped);
    EXPECT_FALSE(game->started);
    EXPECT_FALSE(game->hasHit);
    EXPECT_FALSE(pressed(*left)) << "game over releases the block";
    const auto played = sounds();
    // The two positions are compared in one list, so the hit sound has to come before the game
    // over sound.
    EXPECT_LT(std::find(played.begin(), played.end(), "FaucilHit"),
              std::find(played.begin(), played.end(), "loose"));
}

INSTANTIATE_TEST_SUITE_P(Vibration, DeathTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// Where the finger can meet the hazard while no run is going: it must end nothing there.
enum class NoRun { BeforeTheFirstRun, BackInTheMenuAfterARun };

class HazardOutsideARunTest : public PointerTest, public ::testing::WithParamInterface<NoRun> {};

TEST_P(HazardOutsideARunTest, TheHazardUnderTheFingerIsScenery) {
    if (GetParam() == NoRun::BackInTheMenuAfterARun) {
        startRun();
        // A non-zero score gives the finished run something that a second game over could credit
        // again.
        game->score = 12;
        game->GameOver();
        game->pointerTimeout = false;  // as the return to the menu does
        lift(2);
    }
    // Read after the set-up, so whatever the earlier run did to the count does not matter.
    const std::uint32_t deaths = Params::profile.Death()[0];
    hazardOverLeftBlock();
    holdWithoutSteps(screenPointOf(*left), 2);
    hold(screenPointOf(*left), 30);

    EXPECT_EQ(Params::profile.Death()[0], deaths);
    EXPECT_EQ(count("FaucilHit"), 0);
    // The one "loose" comes from the explicit GameOver call in the set-up; before the first run
    // there is none.
    EXPECT_EQ(count("loose"), GetParam() == NoRun::BackInTheMenuAfterARun ? 1 : 0)
        << "no second game over credits the last run again";
    EXPECT_FALSE(game->started);
    EXPECT_FALSE(pressed(*left));

    // A press that began on the hazard cannot slide onto a block and start a run either.
    hazard->localPosition = {0.0f, 3.0f, 1.0f};
    // The finger has not been lifted since it met the hazard, so this is still the same press
    // although the hazard is gone.
    hold(screenPointOf(*left), 5);
    EXPECT_FALSE(game->started);
}

INSTANTIATE_TEST_SUITE_P(States, HazardOutsideARunTest,
                         ::testing::Values(NoRun::BeforeTheFirstRun, NoRun::BackInTheMenuAfterARun),
                         [](const auto& info) {
                             return info.param == NoRun::BeforeTheFirstRun ? "BeforeTheFirstRun"
                                                                           : "BackInTheMenuAfterARun";
                         });

TEST_F(PointerTest, InAWorldThePlayerDoesNotOwnHoldingABlockDoesNothing) {
    // Nothing in the set-up grants world 2. In the first test a hold of 3 on this block starts a
    // run, so 30 leaves ample time for one to start here.
    menu->currentTheme = 2;
    hold(screenPointOf(*left), 30);
    EXPECT_FALSE(game->pointerOn);
    EXPECT_FALSE(game->started);
    EXPECT_FALSE(pressed(*left));
}

TEST_F(PointerTest, APressThatStartsOnEmptySpaceCannotSlideOntoTheStartBlock) {
    hold(emptyPoint(), 3);
    EXPECT_TRUE(game->pointerTimeout);
    // Same press as the one on empty space: only lifting, further down, clears pointerTimeout and
    // lets the block respond.
    hold(screenPointOf(*left), 10);
    EXPECT_FALSE(game->started);
    EXPECT_FALSE(pressed(*left));

    lift(2);
    EXPECT_FALSE(game->pointerTimeout);
    hold(screenPointOf(*left), 3);
    EXPECT_TRUE(game->started);
    EXPECT_TRUE(pressed(*left));
}

TEST_F(PointerTest, DuringTheFirstLaunchAPressOnEmptySpaceDoesNotSuspendInput) {
    Params::profile.first = true;
    hold(emptyPoint(), 3);
    EXPECT_FALSE(game->pointerTimeout);
    hold(screenPointOf(*left), 3);
    EXPECT_TRUE(game->started);
}

TEST_F(PointerTest, ABlockThatBecomesPressableUnderTheFingerIsPressedNextFrame) {
    left->pressable = false;
    hold(screenPointOf(*left), 5);
    EXPECT_FALSE(game->hasHit);
    EXPECT_FALSE(game->started);

    left->pressable = true;
    // The finger stays down throughout, so no new press is needed once the flag changes.
    hold(screenPointOf(*left), 1);
    EXPECT_TRUE(game->hasHit);
    EXPECT_TRUE(pressed(*left));
}

TEST_F(PointerTest, SlidingStraightOntoTheNextBlockKeepsTheFirstOneHeld) {
    startRun();
    // There is no gap between the blocks here. The held block changes only after the finger meets
    // empty space, as the next test shows.
    hold(screenPointOf(*right), 10);
    EXPECT_EQ(game->lastBlockHit.get(), left);
    EXPECT_TRUE(pressed(*left));
    EXPECT_FALSE(pressed(*right));
}

TEST_F(PointerTest, MeetingNothingReleasesTheBlockSoTheNextOneCanBePressed) {
    startRun();
    hold(emptyPoint(), 1);
    EXPECT_FALSE(game->hasHit);
    EXPECT_FALSE(pressed(*left));
    EXPECT_FALSE(game->IsInvoking("TimeOnBlockCounter"));
    EXPECT_FALSE(game->pointerTimeout) << "during a run empty space suspends nothing";

    hold(screenPointOf(*right), 1);
    EXPECT_EQ(game->lastBlockHit.get(), right);
    EXPECT_TRUE(pressed(*right));
}

TEST_F(PointerTest, AfterGameOverTheFingerPressesNoBlockUntilARevive) {
    startRun();
    game->GameOver();
    lift(2);
    // Even a fresh press is refused here, because the run is over.
    hold(screenPointOf(*right), 10);
    EXPECT_FALSE(game->hasHit);
    EXPECT_FALSE(pressed(*right));

    game->Retry();
    // The finger still rests on the right block from before the revive, so it is lifted to make
    // the next hold a new press.
    lift(2);
    hold(screenPointOf(*right), 3);
    EXPECT_TRUE(pressed(*right));
}

TEST_F(PointerTest, ABoosterPressSuspendsInputUntilTheFingerIsLifted) {
    game->GameStart();
    hold(emptyPoint(), 2);
    // During a run empty space suspends nothing, so the suspension checked next can only come from
    // the booster.
    ASSERT_FALSE(game->pointerTimeout);
    game->activateBooster(7);
    EXPECT_TRUE(game->pointerTimeout);
    hold(screenPointOf(*left), 10);
    EXPECT_FALSE(game->hasHit);
    lift(1);
    EXPECT_FALSE(game->pointerTimeout);
    hold(screenPointOf(*left), 3);
    EXPECT_TRUE(game->hasHit);
}

}  // namespace
