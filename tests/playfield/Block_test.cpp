/*
 * Exercises the life cycle of a single block: started, filled, touched, extracted from, emptied or
 * timed out, and reset for another life. Each test sets the block's fields first, calls started,
 * then moves time on by fixed steps or waits. Results are read from the block's own flags, the
 * triggers pending in its animator, the counters in the shared profile and the recorded
 * achievement events. The parameterised suites cover time-outs, presses, achievement progress and
 * the mapping from a draw to a value.
 */
#include "playfield/Block.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "support/GameFixture.h"

namespace {

using holdfast::Block;
using holdfast::Params;

// A lone block on the fixture's game scene; its state machine keeps every trigger it is given.
class BlockTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Turns the tutorial off, because a timed block does not leave by itself while it is on;
        // the tutorial case switches it back on.
        Params::profile.first = false;
        block = &addBlock("Block", {0.0f, 0.0f, 0.0f}, 3);
    }
    // Kept apart from SetUp so that a test can change Timer, Ressource or the profile before the
    // block starts.
    void started() { start(); }
    void steps(int count) {
        for (int i = 0; i < count; ++i) host.frame(engine::Scene::FixedStep);
    }
    engine::Animator& machine() const { return *block->animator; }
    // Looks at world 0 only, the world these tests count emptied blocks in.
    std::uint32_t emptied() const { return Params::profile.BlocksEmptied().at(0); }
    std::uint32_t touched(int world = 0) const { return Params::profile.BlocksTouched().at(world); }

    Block* block = nullptr;
};

TEST_F(BlockTest, StartFillsTheBlockAndTheCreationHookKeepsItsAnimator) {
    // Set to a wrong value first, so the 3 seen afterwards must come from the start and not from
    // the fixture.
    block->currentRessource = 0;
    started();
    EXPECT_EQ(block->currentRessource, 3);
    EXPECT_EQ(block->animator, &block->object().RequireComponent<engine::Animator>());
}

TEST_F(BlockTest, ABlockWithNothingToGiveEmptiesItselfAtTheFirstFixedStepAfterFilled) {
    block->Ressource = 0;
    started();
    steps(3);  // parked: not pressable, so not emptied
    EXPECT_EQ(emptied(), 0u);

    block->Filled();
    steps(1);
    EXPECT_EQ(emptied(), 1u);
    EXPECT_FALSE(block->pressable);
    EXPECT_TRUE(block->isMoving);
    EXPECT_TRUE(block->leaving());
    EXPECT_TRUE(machine().isTriggerSet("Empty"));
    EXPECT_FALSE(machine().isTriggerSet("Filled"));

    // Further steps with nothing left to give must not count the same block again.
    steps(5);
    EXPECT_EQ(emptied(), 1u);
}

TEST_F(BlockTest, AnEmptiedBlockLeavesOnceAndALaterTimeOutChangesNothing) {
    block->Timer = 1.0f;
    started();
    block->Filled();
    block->currentRessource = 0;  // the run controller took the last extraction
    steps(1);
    ASSERT_TRUE(block->isMoving);
    // Lowered by hand so that a second raise would be visible. The 1.5 s wait runs past the 1 s
    // timer, and the flag staying down shows that the time-out no longer acts on a block already
    // leaving.
    block->isMoving = false;  // the track consumed the latch

    wait(1.5);
    EXPECT_FALSE(block->isMoving);
    EXPECT_EQ(emptied(), 1u);
}

TEST_F(BlockTest, ATimedOutBlockIsNotCountedAsEmptiedEvenWhenBroughtToZeroLater) {
    block->Timer = 0.5f;
    started();
    block->Filled();
    // The timer is bracketed: 0.45 s is still short of 0.5 s, and the next 0.1 s brings the total
    // to 0.55 s.
    wait(0.45);
    EXPECT_FALSE(block->isMoving);
    wait(0.1);
    EXPECT_TRUE(block->isMoving);
    EXPECT_FALSE(block->pressable);
    EXPECT_FALSE(machine().isTriggerSet("Empty"));

    // The block is already leaving through its time-out, so reaching zero now must neither raise
    // the emptied count nor set the trigger.
    block->currentRessource = 0;
    steps(2);
    EXPECT_EQ(emptied(), 0u);
    EXPECT_FALSE(machine().isTriggerSet("Empty"));
}

struct TimeOutCase {
    const char* name;
    float timer;
    bool tutorial;
    bool leaves;
};

void PrintTo(const TimeOutCase& c, std::ostream* out) {
    *out << c.name;
}

class BlockTimeOutTest : public BlockTest, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(BlockTimeOutTest, OnlyATimedBlockOutsideTheTutorialLeavesByItself) {
    block->Timer = GetParam().timer;
    Params::profile.first = GetParam().tutorial;
    started();
    block->Filled();
    // Far longer than the 0.5 s timer, so a block still standing afterwards is one that does not
    // time out at all.
    wait(3.0);
    EXPECT_EQ(block->isMoving, GetParam().leaves);
    EXPECT_EQ(block->pressable, !GetParam().leaves);
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockTimeOutTest,
                         ::testing::Values(TimeOutCase{"timed", 0.5f, false, true},
                                           TimeOutCase{"untimed", 0.0f, false, false},
                                           TimeOutCase{"tutorial", 0.5f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockTest, ResetBeforeTheTimeIsUpCancelsTheTimeOut) {
    block->Timer = 0.5f;
    started();
    block->Filled();
    wait(0.25);
    block->Reset();
    block->Filled();  // a new life: its own full time-out
    // By now 0.65 s have passed since the first fill but only 0.4 s since the second, so a
    // time-out left over from the first life would already have fired. Another 0.2 s takes the new
    // life to 0.6 s, past its own limit.
    wait(0.4);
    EXPECT_FALSE(block->isMoving);
    wait(0.2);
    EXPECT_TRUE(block->isMoving);
}

TEST_F(BlockTest, FilledMakesTheBlockPressableAndMainOnlyWhenAsked) {
    started();
    block->Filled(false);
    EXPECT_TRUE(block->pressable);
    EXPECT_FALSE(block->isMain);
    EXPECT_TRUE(machine().isTriggerSet("Filled"));

    // Scene bindings without an argument fill a main block.
    block->call("Filled");
    EXPECT_TRUE(block->isMain);
    block->call("Filled", false);
    EXPECT_FALSE(block->isMain);
}

TEST_F(BlockTest, ATouchIsCountedOncePerLifeInTheCurrentWorldAndReportedOnce) {
    Params::profile.currentTheme(2);
    started();
    block->Filled();
    // Three touches in one life add 1 to the count and send one batch of seven achievement
    // reports. Reset opens a new life, so the next touch counts again even though the block has
    // not been refilled, bringing the reports to 14.
    for (int i = 0; i < 3; ++i) block->OnPointerDown();
    EXPECT_EQ(touched(2), 1u);
    EXPECT_EQ(touched(0), 0u);
    EXPECT_EQ(eventsOf("achievement").size(), 7u);

    block->Reset();
    block->OnPointerDown();
    EXPECT_EQ(touched(2), 2u);
    EXPECT_EQ(eventsOf("achievement").size(), 14u);
}

struct TouchProgressCase {
    std::uint32_t totalAfterTouch;
    std::array<double, 7> progress;  // 100, 200, 400, 800, 1500, 3000, 5000 blocks
};

void PrintTo(const TouchProgressCase& c, std::ostream* out) {
    *out << "total " << c.totalAfterTouch;
}

class TouchProgressTest : public BlockTest, public ::testing::WithParamInterface<TouchProgressCase> {};

TEST_P(TouchProgressTest, EverySevenTouchAchievementsGetTheTotalDividedAsIntegers) {
    // Blocks touched in other worlds count towards the total.
    Params::profile.BlocksTouched().at(3) = GetParam().totalAfterTouch - 1;
    // The touch below adds the last one, so the total is the parameter itself. A parameter must be
    // at least 1, or the unsigned subtraction above would wrap round.
    started();
    block->OnPointerDown();

    const std::array<const char*, 7> ids{"achievement_touch_100_blocks",  "achievement_touch_200_blocks",
                                         "achievement_touch_400_blocks",  "achievement_touch_800_blocks",
                                         "achievement_touch_1500_blocks", "achievement_touch_3000_blocks",
                                         "achievement_touch_5000_blocks"};
    const auto reports = eventsOf("achievement");
    ASSERT_EQ(reports.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(reports[i].at("id"), ids[i]);
        EXPECT_EQ(reports[i].at("progress").get<double>(), GetParam().progress[i]) << ids[i];
    }
}

// Progress is the total times 100 divided by the goal, with the fraction dropped and no cap at
// 100. For a total of 150, the goal of 400 gives 15000 / 400 = 37.5, reported as 37, and the goal
// of 100 gives 150.
INSTANTIATE_TEST_SUITE_P(Totals, TouchProgressTest,
                         ::testing::Values(TouchProgressCase{1, {1, 0, 0, 0, 0, 0, 0}},
                                           TouchProgressCase{150, {150, 75, 37, 18, 10, 5, 3}},
                                           TouchProgressCase{5999, {5999, 2999, 1499, 749, 399, 199, 119}}));

struct PressCase {
    const char* name;
    bool pressable;
    bool pressed;
};

void PrintTo(const PressCase& c, std::ostream* out) {
    *out << c.name;
}

class BlockPressTest : public BlockTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(BlockPressTest, ATouchStartsTheRunAndPressesOnlyAPressableBlock) {
    started();
    block->pressable = GetParam().pressable;
    // Makes sure the run has not begun yet, so that the touch is what starts it, for a parked
    // block as well.
    ASSERT_FALSE(game->started);
    block->OnPointerDown();
    EXPECT_TRUE(game->started);
    EXPECT_EQ(machine().GetBool("Pressed"), GetParam().pressed);
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockPressTest,
                         ::testing::Values(PressCase{"pressable", true, true},
                                           PressCase{"parked", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockTest, ALeavingBlockKeepsItsPressedValueUntilReset) {
    started();
    block->Filled();
    block->OnPointerDown();
    block->OnPointerUp();
    EXPECT_FALSE(machine().GetBool("Pressed"));

    block->OnPointerDown();
    // Once the block is leaving, lifting the finger no longer clears Pressed; only Reset does so
    // here.
    block->Disappear();
    block->OnPointerUp();
    EXPECT_TRUE(machine().GetBool("Pressed"));

    block->Reset();
    EXPECT_FALSE(machine().GetBool("Pressed"));
}

TEST_F(BlockTest, DisappearStartsTheLeaveOnceAndDisappearedRaisesTheLastLatch) {
    started();
    block->Filled();
    block->Disappear();
    EXPECT_TRUE(block->isMoving);
    // Lowering the latch between two calls shows that the second Disappear does nothing. A block
    // sent away like this is also not counted as emptied.
    block->isMoving = false;
    block->Disappear();
    EXPECT_FALSE(block->isMoving);
    EXPECT_EQ(emptied(), 0u);

    block->Disappeared();
    EXPECT_TRUE(block->isDisappeared);
    EXPECT_FALSE(machine().isTriggerSet("Filled"));
}

TEST_F(BlockTest, ResetParksAFullUntouchedBlockWithOnlyTheResetTriggerPending) {
    started();
    block->Filled();
    block->OnPointerDown();
    block->currentRessource = 1;
    // Together with the touch, the partly used stock and the leave, this dirties the state that
    // Reset must clear, so a field it forgot would show.
    block->isMain = block->isDisappeared = true;
    block->Disappear();

    block->Reset();
    EXPECT_FALSE(block->isMain || block->isMoving || block->isDisappeared || block->pressable);
    EXPECT_FALSE(block->leaving());
    EXPECT_FALSE(block->touchedThisLife());
    EXPECT_EQ(block->currentRessource, 3);
    EXPECT_TRUE(machine().isTriggerSet("Reset"));
    EXPECT_FALSE(machine().isTriggerSet("Filled"));
    EXPECT_FALSE(machine().isTriggerSet("Empty"));

    // Takes back the pending Reset trigger, the only one of the three that Reset left set.
    block->ResetTrigger();
    EXPECT_FALSE(machine().isTriggerSet("Reset"));
}

class BlockExtractTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        started();
        block->Filled();
        game->hasHit = true;  // the finger holds the block
        game->lastBlockHit = block;
    }
};

TEST_F(BlockExtractTest, AnExtractionFromAnEmptyBlockAsksForNothing) {
    block->currentRessource = 0;
    block->Extract();
    EXPECT_EQ(game->swapCounter, 0);
    EXPECT_EQ(game->ResourceCollected, 0);
    EXPECT_EQ(block->currentRessource, 0);
}

TEST_F(BlockExtractTest, ExtractionValuesComeInTheRatioSixtyTwentyFifteenFive) {
    constexpr int draws = 20000;
    std::map<int, int> seen;
    for (int i = 0; i < draws; ++i) {
        // Refilled to 1 for each draw, so one extraction always brings it to 0 and the growth of
        // the collected total is exactly the value drawn.
        block->currentRessource = 1;
        const int before = game->ResourceCollected;
        block->Extract();
        ASSERT_EQ(block->currentRessource, 0);
        ++seen[game->ResourceCollected - before];
    }
    // Four distinct values and no more. For the largest share, 0.60 over 20000 draws, the standard
    // deviation is about 0.0035, so the tolerance of 0.015 is more than four of them and a chance
    // failure is very unlikely.
    ASSERT_EQ(seen.size(), 4u);
    const std::map<int, double> share{{1, 0.60}, {2, 0.20}, {3, 0.15}, {4, 0.05}};
    for (const auto& [value, expected] : share)
        EXPECT_NEAR(seen[value] / static_cast<double>(draws), expected, 0.015) << "value " << value;
}

struct DrawCase {
    int x;
    int extract;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << "x " << c.x << " gives " << c.extract;
}

class ExtractValueTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(ExtractValueTest, EachDrawMapsToItsBand) {
    EXPECT_EQ(Block::extractFor(GetParam().x), GetParam().extract);
}

// Both ends of each band are tested: 1 to 5 gives 4, 6 to 20 gives 3, 21 to 40 gives 2, and 41 to
// 100 gives 1. The widths of 5, 15, 20 and 60 in a hundred are the shares expected of the
// extraction test.
INSTANTIATE_TEST_SUITE_P(Bands, ExtractValueTest,
                         ::testing::Values(DrawCase{1, 4}, DrawCase{5, 4}, DrawCase{6, 3}, DrawCase{20, 3},
                                           DrawCase{21, 2}, DrawCase{40, 2}, DrawCase{41, 1},
                                           DrawCase{100, 1}));

}  // namespace
