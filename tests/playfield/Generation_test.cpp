/*
 * Takes one world's area through selection, a run, game over, retry and reset, and checks where
 * its blocks, the chain and the hazard end up. Selecting builds two lists of block copies, a touch
 * starts the run at a later fixed step, and block steps then alternate between two carriers. Tests
 * share the area, game, chain and Params::profile, and set profile flags such as ownership or the
 * tutorial before the selection that reads them. Time advances through steps; 25 of them make half
 * a second, so the counts in the tests are durations at 0.02 s a step.
 */
#include "playfield/Generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"
#include "playfield/BackgroundGenerator.h"
#include "playfield/Block.h"
#include "playfield/Carrier.h"
#include "support/PlayfieldFixture.h"
#include "ui/Menu.h"
#include "vocabulary/GameEvent.h"

namespace {

using holdfast::Block;
using holdfast::Duration;
using holdfast::Params;

class GenerationTest : public gametest::PlayfieldFixture {
protected:
    std::vector<std::string> namesOf(const std::vector<engine::SceneObject*>& objects) const {
        std::vector<std::string> names;
        for (const engine::SceneObject* object : objects) names.push_back(object->name);
        return names;
    }
    // The pool lists hold root objects while the Block component sits on a child, so the search
    // uses the block's parent.
    bool inPool(int list, const Block& block) const {
        const auto& pool = area->BlockInstances.at(list);
        return std::find(pool.begin(), pool.end(), block.object().parent()) != pool.end();
    }
    // Comparing this count at two moments reveals objects made or destroyed in between, wherever
    // they hang in the scene.
    std::size_t liveObjects() const { return scene->objects().size(); }
};

// --- selection ---

TEST_F(GenerationTest, SelectingAnOwnedWorldBuildsThePoolAndWaitsWithTheStartBlockOnCarrier1) {
    chain->Theme = holdfast::ThemeEnum::Ice;  // the chain last served another world
    startSelected();
    const std::vector<std::string> order{"Stone", "Crate", "Gem"};
    EXPECT_EQ(namesOf(area->BlockInstances[0]), order);
    EXPECT_EQ(namesOf(area->BlockInstances[1]), order);
    // Two lists with three copies each. Both lists hang under the same parent, so only
    // BlockInstances tells which list a copy belongs to.
    EXPECT_EQ(backupBlocks->childCount(), 6u);
    for (const auto& list : area->BlockInstances)
        for (const engine::SceneObject* copy : list) EXPECT_EQ(copy->parent(), backupBlocks);

    EXPECT_TRUE(area->isCurrentArea);
    EXPECT_EQ(area->StartBlock, startBlock);
    EXPECT_EQ(area->currentBlock.get(), startBlock);
    EXPECT_EQ(startRoot->parent(), carrier1);
    EXPECT_EQ(startRoot->position(), glm::vec3(0.0f));
    EXPECT_TRUE(startBlock->pressable);
    // Pressable and main are separate states: the waiting start block can already be touched but
    // is not main.
    EXPECT_FALSE(startBlock->isMain);
    EXPECT_EQ(chain->object().parent(), areaObject);
    EXPECT_EQ(chain->Theme, holdfast::ThemeEnum::Valley) << "the area hands the chain its world";
}

TEST_F(GenerationTest, ALockedWorldGetsNoPoolAndATouchStartsNoRun) {
    // The lock has to be in place before start, because the selection made there decides whether a
    // pool is built.
    Params::profile.hasTheme().at(0) = false;
    chain->Theme = holdfast::ThemeEnum::Ice;
    start();  // the menu shows the locked Valley
    EXPECT_TRUE(area->BlockInstances[0].empty());
    EXPECT_TRUE(area->BlockInstances[1].empty());
    EXPECT_FALSE(area->isCurrentArea);
    EXPECT_EQ(transitionsTo("StartBlock Parked"), 1) << "the start block is reset";
    EXPECT_EQ(chain->object().parent(), areaObject);
    EXPECT_EQ(chain->Theme, holdfast::ThemeEnum::Valley) << "a locked world still shows its background";

    hold(screenPointOf(*startBlock), 30);
    EXPECT_FALSE(area->isStarted);
    EXPECT_EQ(Params::profile.NumberOfGames().at(0), 0u);
}

TEST_F(GenerationTest, UnlockingTheShownWorldSelectsItAgainAndMakesItPlayable) {
    for (const char* name : {"Meadow", "Field"}) addTile(holdfast::ThemeEnum::Valley, {name});
    Params::profile.hasTheme().at(0) = false;
    start();
    // The chain is not filled at once after a selection, so a few steps are needed before its
    // children can be counted.
    steps(10);
    ASSERT_EQ(chain->object().childCount(), 3u);
    Params::profile.hasTheme().at(0) = true;
    select(true);
    EXPECT_EQ(area->BlockInstances[0].size(), 3u);
    EXPECT_TRUE(startBlock->pressable);
    // The old tiles are gone as soon as the world is selected again, while the new ones appear
    // during the steps that follow. Counting only at the end could not tell a rebuilt chain from
    // an untouched one.
    EXPECT_EQ(chain->object().childCount(), 0u) << "the background chain is rebuilt";
    steps(10);
    EXPECT_EQ(chain->object().childCount(), 3u);
}

TEST_F(GenerationTest, DeselectingDestroysThePoolAndSelectingAgainMakesAFreshOne) {
    startSelected();
    startRun();
    // One pool copy now hangs on a carrier instead of under backupBlocks, so destroying just the
    // children of backupBlocks would leave it behind.
    steps(2);  // the first block is on Carrier2
    ASSERT_NE(carried(*carrier2), nullptr);
    const std::size_t withPool = liveObjects();
    // The marked names show whether the later pool is really new. The object count alone would be
    // the same if the old copies were kept.
    for (const auto& list : area->BlockInstances)
        for (engine::SceneObject* copy : list) copy->name = "Old";

    area->OnThemeDeselect();
    EXPECT_TRUE(area->BlockInstances[0].empty() && area->BlockInstances[1].empty());
    EXPECT_EQ(startRoot->parent(), areaObject);
    steps(1);                                 // destroyed objects go at the end of the frame
    EXPECT_EQ(liveObjects(), withPool - 12);  // six roots and their blocks
    EXPECT_EQ(backupBlocks->childCount(), 0u);
    EXPECT_EQ(carrier2->childCount(), 0u);
    EXPECT_EQ(area->nextBlock.get(), nullptr);

    select(true);
    // The twelve objects destroyed above are matched by twelve new ones, so selecting and
    // deselecting does not make the scene grow.
    EXPECT_EQ(liveObjects(), withPool);
    EXPECT_EQ(backupBlocks->childCount(), 6u);
    for (const engine::SceneObject* copy : backupBlocks->children()) EXPECT_NE(copy->name, "Old");
}

// --- run start and the block cycle ---

TEST_F(GenerationTest, TheRunStartsAtTheFixedStepAfterTheTouchAndTheFirstBlockGoesToCarrier2) {
    startSelected();
    // The touch only marks the game as started. The area picks that up at its next fixed step, and
    // the number of games rises there, not at the touch.
    startBlock->OnPointerDown();
    EXPECT_TRUE(game->started);
    EXPECT_FALSE(area->isStarted);
    EXPECT_EQ(Params::profile.NumberOfGames().at(0), 0u);

    steps(1);
    EXPECT_TRUE(area->isStarted);
    EXPECT_EQ(Params::profile.NumberOfGames().at(0), 1u);
    Block* placed = carried(*carrier2);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(area->nextBlock.get(), placed);
    EXPECT_TRUE(inPool(1, *placed));
    // A placed block occupies the carrier, and the cleared flag keeps further placements off it
    // until its reset ends.
    EXPECT_FALSE(carrier2->RequireComponent<holdfast::Carrier>().isReset);
    EXPECT_EQ(transitionsTo("Carrier2 Appear"), 1);
}

TEST_F(GenerationTest, PlacementsAlternateCarriersAndPoolLists) {
    startSelected();
    auto& free1 = carrier1->RequireComponent<holdfast::Carrier>();
    auto& free2 = carrier2->RequireComponent<holdfast::Carrier>();
    // Carrier2 draws from list 1 and Carrier1 from list 0. The lists share no copies, so one block
    // can never be wanted on both carriers at once.
    const std::vector<std::pair<engine::SceneObject*, int>> expected{
        {carrier2, 1}, {carrier1, 0}, {carrier2, 1}, {carrier1, 0}};
    for (const auto& [carrier, list] : expected) {
        // Both carriers are declared free by hand, because otherwise the placement would wait for
        // a reset that does not happen in this test.
        free1.isReset = free2.isReset = true;
        area->PlaceNext();
        Block& placed = next();
        EXPECT_EQ(placed.object().parent()->parent(), carrier);
        EXPECT_TRUE(inPool(list, placed)) << carrier->name;
    }
}

TEST_F(GenerationTest, APlacementWaitsForTheCarriersResetToEnd) {
    startSelected();
    auto& free2 = carrier2->RequireComponent<holdfast::Carrier>();
    free2.isReset = false;
    area->PlaceNext();
    // Ten steps pass without a placement, so the request is held back by the flag and not merely
    // by a delay of a step or two.
    steps(10);
    EXPECT_EQ(area->nextBlock.get(), nullptr);
    EXPECT_EQ(carrier2->childCount(), 0u);

    // The pending request from above is still alive: no second PlaceNext is made, and the block
    // arrives one step after the reset.
    free2.Reset();
    steps(1);
    EXPECT_NE(carried(*carrier2), nullptr);
    EXPECT_FALSE(free2.isReset);
}

TEST_F(GenerationTest, LanesAreTheSevenOffsetsFromMinus75To75EquallyLikely) {
    startSelected();
    // Seven lanes share 14000 draws, about 2000 each. The tolerance of 0.015 is 210 draws, so
    // counts from 1790 to 2210 pass.
    constexpr int draws = 14000;
    std::map<int, int> seen;
    for (int i = 0; i < draws; ++i) ++seen[area->PosGenX()];
    ASSERT_EQ(seen.size(), 7u);
    // The map iterates in ascending order, so the lanes must come out as -75, -50, -25, 0, 25, 50
    // and 75. A missing or extra value breaks the sequence.
    int lane = -75;
    for (const auto& [offset, count] : seen) {
        EXPECT_EQ(offset, lane);
        EXPECT_NEAR(count / double(draws), 1.0 / 7.0, 0.015) << offset;
        lane += 25;
    }
}

TEST_F(GenerationTest, ABlockGoesOnItsCarrierAtALane) {
    startSelected();
    startRun();
    // The lane is the offset of the block's root from its carrier, not of the block from its root.
    const float x = carried(*carrier2)->object().parent()->localPosition.x;
    EXPECT_EQ(static_cast<int>(x) % 25, 0);
    EXPECT_LE(std::abs(x), 75.0f);
}

TEST_F(GenerationTest, EachBlockStepScoresSwapsTheBlocksAndRefillsTheFreedCarrier) {
    startSelected();
    startRun();
    // Noted before the step, since the step turns the next block into the current one and puts
    // another in its place.
    const Block* first = area->nextBlock.get();
    blockStep();
    EXPECT_EQ(game->score, 1);
    EXPECT_EQ(area->currentBlock.get(), first);
    EXPECT_TRUE(first->pressable);
    EXPECT_FALSE(first->isMain);  // consumed by the track
    // The start block went home under the area and hides until the next reset.
    EXPECT_EQ(startRoot->parent(), areaObject);
    EXPECT_FALSE(startBlock->object().activeSelf());
    // The start block has left Carrier1, so the refill goes there and comes from list 0.
    Block* waiting = carried(*carrier1);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(area->nextBlock.get(), waiting);
    EXPECT_TRUE(inPool(0, *waiting));

    blockStep();
    EXPECT_EQ(game->score, 2);
    EXPECT_EQ(area->currentBlock.get(), waiting);
    // A pool block that leaves goes back under backupBlocks for reuse, whereas the start block
    // went back under the area.
    EXPECT_EQ(first->object().parent()->parent(), backupBlocks);
    EXPECT_FALSE(first->pressable);
}

TEST_F(GenerationTest, NoObjectIsMadeOrDestroyedDuringARun) {
    startSelected();
    startRun();
    const std::size_t objects = liveObjects();
    // Eight steps are enough to force reuse. Together with the first placement they need nine
    // blocks, five on Carrier2 and four on Carrier1, and each list holds just three copies.
    for (int i = 0; i < 8; ++i) blockStep();
    EXPECT_EQ(game->score, 8);
    EXPECT_EQ(liveObjects(), objects);
}

TEST_F(GenerationTest, AFingerOnTheStartBlockStartsTheRunAndEmptiesIt) {
    startSelected();
    hold(screenPointOf(*startBlock), 3);
    EXPECT_TRUE(area->isStarted);
    hold(screenPointOf(*startBlock), 60);  // two extractions at 0.1 s, then the block leaves
    EXPECT_GT(game->ResourceCollected, 0);
    EXPECT_EQ(Params::profile.BlocksEmptied().at(0), 1u);
    EXPECT_EQ(game->score, 1);
}

// --- hazard ---

TEST_F(GenerationTest, TheHazardIsLaunchedOneAndAHalfSecondsAfterTheFirstBlockStep) {
    startSelected();
    startRun();
    current().Disappear();
    steps(1);
    // The flag is set when the launch is armed, long before the sweep itself, so it cannot be read
    // as a sign that the hazard is moving.
    EXPECT_TRUE(area->isWeaponLaunched);
    // The delay of 1.5 s is 75 steps. After 74 the sweep must not have begun, and two more carry
    // the time past the limit, with a step to spare.
    steps(74);
    EXPECT_EQ(transitionsTo("Hazard Sweep"), 0);
    steps(2);
    EXPECT_EQ(transitionsTo("Hazard Sweep"), 1);

    blockStep();
    // Another 2 s after a second block step bring no new sweep, so the launch is armed once per
    // run and not once per block step.
    steps(100);
    EXPECT_EQ(transitionsTo("Hazard Sweep"), 1);
}

TEST_F(GenerationTest, TheTutorialKeepsTheHazardAwayUntilTheStepThatEndsIt) {
    Params::profile.first = true;
    startSelected();
    startRun();
    blockStep();
    // The first step advances the tutorial but leaves its flag set, and that is what holds the
    // launch back.
    EXPECT_EQ(menu->tutostate, 1);
    EXPECT_FALSE(area->isWeaponLaunched);

    blockStep();  // the tutorial's second step clears the flag before the launch check
    EXPECT_EQ(menu->tutostate, 2);
    EXPECT_FALSE(Params::profile.first);
    EXPECT_TRUE(area->isWeaponLaunched);

    blockStep();
    // With the flag cleared, later block steps no longer advance the tutorial.
    EXPECT_EQ(menu->tutostate, 2);
}

TEST_F(GenerationTest, TheHazardIsLaunchedAgainAfterARetry) {
    startSelected();
    startRun();
    blockStep();
    // 80 steps are 1.6 s, just past the launch delay, so the sweep has begun before the game is
    // ended.
    steps(80);
    ASSERT_EQ(transitionsTo("Hazard Sweep"), 1);

    game->GameOver();
    steps(2);
    // Game over clears the flag within two steps. If it stayed set, the block step after the retry
    // would find the hazard already launched and arm nothing.
    EXPECT_FALSE(area->isWeaponLaunched);
    EXPECT_EQ(transitionsTo("Hazard Rest"), 1);

    game->Retry();
    steps(2);
    blockStep();
    EXPECT_TRUE(area->isWeaponLaunched);
    steps(80);
    // Transitions add up over the whole test, so two means one sweep before the retry and one
    // after it.
    EXPECT_EQ(transitionsTo("Hazard Sweep"), 2);
}

TEST_F(GenerationTest, ARunThatEndsBeforeTheArmedLaunchLaunchesNothing) {
    startSelected();
    startRun();
    blockStep();  // arms the launch 1.5 s ahead
    ASSERT_TRUE(area->isWeaponLaunched);
    // Only 10 of the 75 steps of delay have passed, so the launch is still pending when the clock
    // runs out.
    steps(10);
    game->Timer = Duration::zero();  // the clock runs out before the launch is due
    // Two seconds go well past the moment the launch was due, so a launch that was merely
    // postponed a little would be caught as well.
    steps(100);
    ASSERT_TRUE(game->stopped);
    EXPECT_EQ(transitionsTo("Hazard Sweep"), 0) << "over the game-over screen";

    area->StartCoroutine("Reset");  // back in the menu, then the next run
    // The reset routine needs 25 steps to put the start block back, and a run started earlier
    // would have no start block on Carrier1.
    steps(40);
    startRun();
    steps(100);  // no step yet in the new run: nothing was armed by it
    EXPECT_EQ(transitionsTo("Hazard Sweep"), 0) << "into the next run";
    EXPECT_TRUE(game->started && !game->stopped);
}

struct PaceCase {
    float weaponSpeed;
    bool slowed;
    holdfast::GameEvent event;
    // The expected product, written out in the case table as its two factors, so that a failing
    // case shows which of them is off.
    float factor;
};

void PrintTo(const PaceCase& c, std::ostream* out) {
    *out << "W " << c.weaponSpeed << (c.slowed ? " slowed" : "") << " event " << holdfast::toString(c.event);
}

class HazardPaceTest : public GenerationTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(HazardPaceTest, TheHazardPlaysAtTheProductOfItsTwoPaceFactors) {
    startSelected();
    startRun();
    game->WeaponCurrentSpeed = GetParam().weaponSpeed;
    // The slowdown is a remaining time, not a switch. 30 s outlasts the single step below, and
    // zero means no slowdown.
    game->WeaponSlow = GetParam().slowed ? Duration::fromSeconds(30) : Duration::zero();
    game->currentEvent = GetParam().event;
    steps(1);
    EXPECT_FLOAT_EQ(hazard->speed, GetParam().factor);
    // The same expectation is put to the static function, so the formula and the speed that
    // actually reaches the hazard's animator cannot drift apart.
    EXPECT_FLOAT_EQ(
        holdfast::Generation::weaponSpeedFactor(GetParam().weaponSpeed, GetParam().slowed,
                                                GetParam().event == holdfast::GameEvent::WeaponSpeed),
        GetParam().factor);
}

using holdfast::GameEvent;
// The first factor is the weapon speed, lowered by 0.25 while slowed; the second is the weapon
// speed, raised by 0.25 during the WeaponSpeed event. At 0.75, slowed and with the event, that
// gives 0.5 times 1.0. Another event such as TimerSpeed changes neither factor.
INSTANTIATE_TEST_SUITE_P(Paces, HazardPaceTest,
                         ::testing::Values(PaceCase{0.75f, false, GameEvent::None, 0.75f * 0.75f},
                                           PaceCase{0.75f, true, GameEvent::None, 0.5f * 0.75f},
                                           PaceCase{0.75f, false, GameEvent::WeaponSpeed, 0.75f * 1.0f},
                                           PaceCase{0.75f, true, GameEvent::WeaponSpeed, 0.5f * 1.0f},
                                           PaceCase{0.75f, false, GameEvent::TimerSpeed, 0.75f * 0.75f},
                                           PaceCase{1.25f, false, GameEvent::None, 1.25f * 1.25f},
                                           PaceCase{1.25f, true, GameEvent::None, 1.0f * 1.25f},
                                           PaceCase{1.25f, false, GameEvent::WeaponSpeed, 1.25f * 1.5f},
                                           PaceCase{1.25f, true, GameEvent::WeaponSpeed, 1.0f * 1.5f}));

// --- game over, retry, reset ---

TEST_F(GenerationTest, AStepUnderWayAtGameOverIsFinishedAndThenTheTrackIsFrozen) {
    startSelected();
    startRun();
    blockStep();
    // Both pointers are taken before the step, because finishing it changes which blocks current
    // and next refer to.
    const Block* leaving = &current();
    const Block* waiting = &next();
    current().Disappear();
    steps(1);  // the step has begun: both carriers are moving
    game->GameOver();
    steps(40);

    EXPECT_TRUE(area->paused);
    // One point comes from the completed blockStep and one from the step that was under way when
    // the game ended.
    EXPECT_EQ(game->score, 2);
    EXPECT_EQ(area->currentBlock.get(), waiting);
    EXPECT_EQ(leaving->object().parent()->parent(), backupBlocks);
    EXPECT_NE(area->nextBlock.get(), waiting);
    EXPECT_NE(carried(*carrier1), nullptr);  // the freed carrier took a block
    EXPECT_NE(carried(*carrier2), nullptr);
    // These flags belong to the unfinished step and must be cleared once it is done, or they would
    // carry over into the time after a retry.
    EXPECT_FALSE(area->onGameOverMain || area->onGameOverDisappear);

    const std::size_t noted = transitions.size();
    // On a frozen track a leaving block triggers nothing: 60 steps later there is no point and no
    // new animator transition.
    current().Disappear();
    steps(60);
    EXPECT_EQ(game->score, 2);
    EXPECT_EQ(transitions.size(), noted);
}

TEST_F(GenerationTest, ARetryMovesTheBlocksAgainOnlyAtTheSecondFixedStep) {
    startSelected();
    startRun();
    blockStep();
    game->GameOver();
    steps(2);
    current().Disappear();  // the block the player leaves after the revive

    game->Retry();
    // The first step after the retry lifts the pause and the block is marked as moving, but the
    // score stays at 1. The second step carries out the move and adds the point.
    steps(1);
    EXPECT_FALSE(area->paused);
    EXPECT_TRUE(current().isMoving);
    EXPECT_EQ(game->score, 1);
    steps(1);
    EXPECT_EQ(game->score, 2);
}

TEST_F(GenerationTest, TheResetRoutinePutsTheStartBlockBackOnCarrier1AfterHalfASecond) {
    startSelected();
    startRun();
    blockStep();
    blockStep();
    game->GameOver();
    steps(2);

    area->StartCoroutine("Reset");
    // No step runs between starting the routine and these checks, so the clearing has to happen in
    // its first part, before the half-second wait.
    EXPECT_FALSE(area->isStarted);
    EXPECT_FALSE(area->isSecondary);
    EXPECT_EQ(area->blockCount, 0);
    EXPECT_EQ(carrier1->childCount(), 0u);
    EXPECT_EQ(carrier2->childCount(), 0u);
    // All six copies are home again, including those that were on the carriers when the game
    // ended.
    EXPECT_EQ(backupBlocks->childCount(), 6u);
    EXPECT_EQ(startRoot->parent(), areaObject);
    EXPECT_TRUE(startBlock->object().activeSelf());
    EXPECT_FALSE(startBlock->pressable);
    EXPECT_TRUE(animatorOf(*carrier1).isTriggerSet("Main"));
    EXPECT_TRUE(animatorOf(*carrier2).isTriggerSet("Reset"));

    // 24 steps are 0.48 s, one short of the wait. The next step completes the 25 and puts the
    // start block on Carrier1.
    steps(24);
    EXPECT_FALSE(startBlock->pressable);
    EXPECT_EQ(startRoot->parent(), areaObject);
    steps(1);
    EXPECT_EQ(startRoot->parent(), carrier1);
    EXPECT_EQ(area->currentBlock.get(), startBlock);
    EXPECT_TRUE(startBlock->pressable);
    EXPECT_FALSE(startBlock->isMain);
}

TEST_F(GenerationTest, AfterTheResetRoutineANewRunTakesTwoFixedStepsAndStartsFromCarrier2) {
    startSelected();
    startRun();
    blockStep();
    game->GameOver();
    steps(2);
    area->StartCoroutine("Reset");
    steps(40);

    // After a game over the area is still paused. The first step lifts the pause and the second
    // starts the run, whereas the first run after a selection needs just one step.
    startBlock->OnPointerDown();
    steps(1);
    EXPECT_FALSE(area->paused);
    EXPECT_FALSE(area->isStarted);
    steps(1);
    EXPECT_TRUE(area->isStarted);
    EXPECT_EQ(Params::profile.NumberOfGames().at(0), 2u);
    ASSERT_NE(carried(*carrier2), nullptr);
    // The alternation begins anew with Carrier2 and list 1, although the previous run had stopped
    // partway through it.
    EXPECT_TRUE(inPool(1, *carried(*carrier2)));
}

// --- background ---

TEST_F(GenerationTest, EveryBlockStepMovesTheChainAndEverySecondExtendsIt) {
    for (const char* name : {"Meadow", "Field", "Orchard", "Copse"})
        addTile(holdfast::ThemeEnum::Valley, {name});
    startSelected();
    steps(10);  // the chain is built a moment after the selection
    ASSERT_EQ(chain->count, 3);
    startRun();
    // The chain begins at 3 and grows on even steps only: 3 after step 1, 4 after steps 2 and 3,
    // then 5 after step 4.
    const std::vector<int> slotsAfterStep{3, 4, 4, 5};  // one more tile on the 2nd and 4th step
    for (int step = 1; step <= 4; ++step) {
        blockStep();
        EXPECT_EQ(area->blockCount, step);
        EXPECT_EQ(chain->count, slotsAfterStep.at(step - 1)) << "step " << step;
        EXPECT_EQ(chain->object().parent(), areaObject) << "handed back after the move";
    }
    EXPECT_EQ(transitionsTo("BackgroundMover Move"), 4);

    game->GameOver();
    steps(2);
    // Moved away on purpose, so that the comparison with StartPos below proves the reset restores
    // the position.
    chain->object().localPosition += glm::vec3(0.0f, 0.0f, -12.0f);  // where the mover left it
    area->StartCoroutine("Reset");
    EXPECT_EQ(area->blockCount, 0);
    EXPECT_EQ(chain->count, 3) << "the chain is reset";
    EXPECT_EQ(chain->object().localPosition, chain->StartPos);
}

TEST_F(GenerationTest, AWorldWithoutTilesNeverMovesOrExtendsTheChain) {
    startSelected();
    startRun();
    blockStep();
    blockStep();
    // The count stays at zero because steps are only counted for a world that has tiles, and the
    // mover is not triggered either.
    EXPECT_EQ(area->blockCount, 0);
    EXPECT_EQ(transitionsTo("BackgroundMover Move"), 0);
    EXPECT_EQ(chain->count, 0);
    EXPECT_FALSE(chain->IsInvoking("RemoveBackground")) << "never extended";

    game->GameOver();
    steps(2);
    area->StartCoroutine("Reset");
    steps(1);
    EXPECT_EQ(chain->count, 0);
    const bool drew = std::any_of(logLines.begin(), logLines.end(),
                                  [](const std::string& line) { return line.rfind("background:", 0) == 0; });
    EXPECT_FALSE(drew) << "the chain was never reset or extended";
}

// --- snapshot ---

TEST_F(GenerationTest, TheSnapshotShowsTheAreaTheHazardPaceAndBothBlocks) {
    startSelected();
    startRun();
    steps(1);  // the first running step sets the hazard's pace
    const nlohmann::json area_ = area->snapshot();
    EXPECT_EQ(area_.at("Theme"), "Valley");
    EXPECT_EQ(area_.at("isStarted"), true);
    EXPECT_EQ(area_.at("nbPos"), 7);
    EXPECT_FLOAT_EQ(area_.at("weaponSpeed").get<float>(), 0.75f * 0.75f);
    // No block step has been made yet, so the start block is still current and the first pool
    // block is next.
    EXPECT_EQ(area_.at("currentBlock").at("object"), "StartBlock");
    EXPECT_EQ(area_.at("currentBlock").at("pressable"), true);
    EXPECT_EQ(area_.at("nextBlock").at("currentRessource"), next().Ressource);
    // The snapshot gives the sizes of the two pool lists, not their contents.
    EXPECT_EQ(area_.at("BlockInstances"), nlohmann::json({3, 3}));
}

}  // namespace
