/*
 * Plays the game's built scene through simulated frames and checks what a player would meet: the
 * start block, the steps of the track, the background's move, the hazard's sweep and the ground
 * behind it all. A test first puts the profile on a world, then builds and begins the scene,
 * because the world shown follows from the profile. After that, finger calls and waits move time
 * on, and the checks read positions, parents, hit tests, sounds and profile counters. The run
 * tests share a fixture that starts in the Valley, while the hazard tests share one that fires the
 * hazard's animation at a chosen pace without a run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "audio/Sound.h"
#include "content/SceneFixture.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "playfield/BackgroundGenerator.h"
#include "playfield/Block.h"
#include "playfield/Carrier.h"
#include "playfield/Generation.h"
#include "ui/Menu.h"
#include "vocabulary/GameEvent.h"

namespace contenttest {
namespace {

using holdfast::Block;
using holdfast::Generation;
using holdfast::ThemeEnum;

// Lane centres are multiples of this about x = 0, so the seven lanes run from -75 to 75.
constexpr float LaneSpacing = 25.0f;
constexpr int Lanes = 7;
constexpr float BlockMiddle = 10.0f;  // half a block's height: where the finger aims at a block

// The text serves twice: in the names of the parameterised cases, and in groundOf, which looks up
// the scenery object called by this name plus "Scenery". It must therefore match the scene's
// object names and hold only characters that GoogleTest accepts in a test name.
std::string nameOf(ThemeEnum world) {
    return std::string(holdfast::toString(world));
}

// Shared by the world selection and ground tests, so a world added here is covered by both.
const auto AllWorlds = ::testing::Values(ThemeEnum::Valley, ThemeEnum::Desert, ThemeEnum::Castle,
                                         ThemeEnum::Forest, ThemeEnum::Ice);

// A block sits under a root object, and it is this root that stands on a lane and hangs from a
// carrier. The block must have a parent, since the pointer is dereferenced unchecked.
engine::SceneObject& rootOf(const Block& block) {
    return *block.object().parent();
}

// Measures x in lanes and asks for a whole number no further out than three. For example, 50 gives
// 2 and passes, 60 gives 2.4 and fails, and 100 gives 4, which is whole but beyond the outer lane.
bool onALane(float x) {
    const float lane = x / LaneSpacing;
    return std::abs(lane - std::round(lane)) < 1e-3f && std::abs(lane) <= (Lanes - 1) / 2;
}

class WorldSelectionTest : public SceneFixture, public ::testing::WithParamInterface<ThemeEnum> {};

// Walks through the worlds by index and expects exactly the profile's one to be active, then
// checks that area's start block, its stock of block instances, and the light and post-processing
// the menu took from it.
TEST_P(WorldSelectionTest, AtSceneStartTheProfilesWorldIsShownWithItsStartBlockReadyOnTheFirstCarrier) {
    returningPlayerOn(GetParam());
    build();
    begin();
    for (int w = 0; w < holdfast::NumberOfThemes; ++w)
        EXPECT_EQ(area(static_cast<ThemeEnum>(w)).object().activeInHierarchy(),
                  w == static_cast<int>(GetParam()))
            << nameOf(static_cast<ThemeEnum>(w));
    Generation& shown = area(GetParam());
    // An assertion rather than an expectation, because the lines below read the start block and
    // mean little if it is not the current one.
    ASSERT_EQ(shown.currentBlock.get(), shown.StartBlock);
    EXPECT_EQ(rootOf(*shown.StartBlock).parent(), shown.Carrier1);
    EXPECT_TRUE(shown.StartBlock->pressable);
    EXPECT_FALSE(shown.StartBlock->isMain);
    for (const auto& list : shown.BlockInstances) EXPECT_EQ(list.size(), shown.Blocks.size());
    // The hit test has to return the start block itself, so nothing else may lie in front of it at
    // the point where the finger presses.
    EXPECT_EQ(objectUnder(*target("start-block")), &shown.StartBlock->object());
    EXPECT_EQ(menu().DirectionnalLight->color, glm::vec3(shown.lightColor));
    EXPECT_EQ(menu().POSTFX->profile(), *shown.POSTFX_profile);
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldSelectionTest, AllWorlds,
                         [](const auto& info) { return nameOf(info.param); });

class LockedWorldTest : public SceneFixture {};

TEST_F(LockedWorldTest, ALockedWorldShowsItsStartBlockButTakesNoFinger) {
    returningPlayerOn(ThemeEnum::Desert);
    // Ownership is taken away after the profile is set up and before the scene is built, so that
    // the area already finds its world locked when it starts.
    holdfast::Params::profile.hasTheme().at(static_cast<std::size_t>(ThemeEnum::Desert)) = false;
    build();
    begin();
    Generation& desert = area(ThemeEnum::Desert);
    EXPECT_FALSE(desert.StartBlock->pressable);
    EXPECT_TRUE(desert.BlockInstances[0].empty());
    // The aim is worked out from the object's position instead of from target(), so the test does
    // not depend on a locked block being offered as a target.
    hold(screenPointOf(desert.StartBlockGO->position() + glm::vec3(0.0f, BlockMiddle, 0.0f)), 60);
    EXPECT_FALSE(game().started);
}

class RunTest : public SceneFixture {
protected:
    // The base set-up has to come first; the profile, the build and the beginning then follow in
    // that order. Each test in this family thus opens on the Valley's menu with no run started.
    void SetUp() override {
        SceneFixture::SetUp();
        returningPlayerOn(ThemeEnum::Valley);
        build();
        begin();
    }
    // Frames until the condition holds, for at most that long; whether it came.
    template <class Condition>
    bool waitFor(Condition holds, double seconds) {
        // The condition is tested before each frame, so nothing is simulated once it holds. With
        // zero seconds it is tested once and time stands still.
        for (double waited = 0.0; waited < seconds; waited += FrameSeconds) {
            if (holds()) return true;
            wait(FrameSeconds);
        }
        // One last look, so that a condition fulfilled by the final frame still counts.
        return holds();
    }
    // Times of the extraction sounds so far.
    std::vector<double> extractionTimes() const {
        // Picks the "pop" entries out of the sound log in the order they were logged, which lets a
        // caller subtract neighbours to get the cadence.
        std::vector<double> times;
        for (const auto& entry : events.entriesOfType("sound"))
            if (entry.at("name") == "pop") times.push_back(entry.at("t"));
        return times;
    }
};

// With the first extraction 0.12 s after the press and one every 0.25 s from then on, the fourth
// falls at 0.87 s.
TEST_F(RunTest, TheStartBlockStartsTheRunAndYieldsAtASteadyCadenceWhileHeld) {
    hold(*target("start-block"), 63);
    EXPECT_TRUE(game().started);
    EXPECT_TRUE(shownArea().isStarted);
    const std::vector<double> times = extractionTimes();
    // Four sounds give three intervals; without this floor the loop below could pass with nothing
    // to compare.
    ASSERT_GE(times.size(), 4u);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.25, 0.02) << i;
    lift(30);
    EXPECT_EQ(extractionTimes().size(), times.size()) << "a lifted finger takes nothing";
}

TEST_F(RunTest, ABlockStepBringsTheWaitingBlockToTheMainPlaceAndTheNextOneToTheWaitingPlace) {
    // Kept only for its address, which tells later whether another block has become the current
    // one.
    Block& start = currentBlock();
    follow("block", 0.1);
    ASSERT_TRUE(waitFor([&] { return game().score == 1; }, 4.0));
    // The change of block and its readiness are awaited together, because a new current block that
    // is not yet pressable has not finished arriving.
    ASSERT_TRUE(waitFor([&] { return &currentBlock() != &start && currentBlock().pressable; }, 1.0));
    const Block& main = currentBlock();
    const glm::vec3 place = rootOf(main).position();
    EXPECT_TRUE(onALane(place.x)) << place.x;
    EXPECT_NEAR(place.y, 0.0f, 1e-3f);
    EXPECT_NEAR(place.z, 0.0f, 1e-3f);
    EXPECT_EQ(objectUnder(*target("block")), &main.object());

    ASSERT_TRUE(waitFor([&] { return target("next-block").has_value(); }, 1.5));
    wait(0.5);  // the rise out of the ground is over
    const Block& waiting = *shownArea().nextBlock.get();
    const glm::vec3 waitingPlace = rootOf(waiting).position();
    EXPECT_NE(rootOf(waiting).parent(), rootOf(main).parent()) << "the other carrier";
    EXPECT_TRUE(onALane(waitingPlace.x)) << waitingPlace.x;
    EXPECT_NEAR(waitingPlace.y, 0.0f, 1e-3f);
    EXPECT_LT(waitingPlace.z, -20.0f) << "further down the track";
    EXPECT_EQ(objectUnder(*target("next-block")), &waiting.object());
}

TEST_F(RunTest, AFingerThatFollowsTheBlocksKeepsTheTrackMovingAndTheClockFull) {
    hold(*target("start-block"), 3);                        // the run has started
    game().currentEvent = holdfast::GameEvent::Invincible;  // the hazard left out: only the track here
    follow("block", 24.0);
    EXPECT_TRUE(game().started);
    // Eight blocks in 24 s leaves about 3 s for a block, the track's step included.
    EXPECT_GE(game().score, 8);
    EXPECT_GT(game().Timer, holdfast::Duration::fromSeconds(8))
        << "the finger is off a block only between steps";
    EXPECT_GE(holdfast::Params::profile.BlocksEmptied().at(0), 8u);
}

TEST_F(RunTest, AtGameOverTheTrackFinishesItsStepAndTheReturnPutsTheStartBlockBackReady) {
    hold(*target("start-block"), 3);
    game().currentEvent = holdfast::GameEvent::Invincible;
    follow("block", 6.0);
    game().GameOver();
    // The finger is off and time runs on, so a step under way at the game over can end before the
    // pause is checked.
    lift(90);
    Generation& valley = shownArea();
    EXPECT_TRUE(valley.paused);
    menu().ReturnToMenu();
    wait(1.0);
    ASSERT_EQ(valley.currentBlock.get(), valley.StartBlock);
    EXPECT_EQ(rootOf(*valley.StartBlock).parent(), valley.Carrier1);
    EXPECT_TRUE(valley.StartBlock->pressable);
    EXPECT_FALSE(valley.StartBlock->isMain)
        << "the first carrier's slide ended before the start block came back";
    EXPECT_TRUE(valley.Carrier2->GetComponent<holdfast::Carrier>()->isReset);
    hold(*target("start-block"), 6);  // a step to lift the freeze, one to start
    EXPECT_TRUE(game().started);
    // The first press and the one after the return each count as a game.
    EXPECT_EQ(holdfast::Params::profile.NumberOfGames().at(0), 2u);
}

TEST_F(RunTest, AnExtractionsPopUpRisesFromTheFingerAndHidesItself) {
    const glm::vec2 finger = *target("start-block");
    hold(finger, 9);  // the first extraction comes 0.12 s after the press
    // Looks through the pop-ups for the first whose icon is active. A null result means that none
    // is showing, which makes the last check of the test cover the whole pool and not just the
    // icon followed here.
    const auto shownIcon = [&]() -> engine::SceneObject* {
        for (engine::SceneObject* popup : game().resourceHolder)
            if (popup->GetChild(0).activeSelf()) return &popup->GetChild(0);
        return nullptr;
    };
    engine::SceneObject* icon = shownIcon();
    ASSERT_NE(icon, nullptr);
    // Read before the finger lifts, as the same icon is measured again once it has risen.
    const float startY = icon->GetComponent<engine::RectTransform>()->screenRect().center().y;
    EXPECT_NEAR(icon->GetComponent<engine::RectTransform>()->screenRect().center().x, finger.x, 1.0f);
    lift(18);
    EXPECT_GT(icon->GetComponent<engine::RectTransform>()->screenRect().center().y, startY + 50.0f);
    lift(60);
    EXPECT_EQ(shownIcon(), nullptr);
}

TEST_F(RunTest, TheBackgroundMoverCarriesTheChainHalfATileTowardTheCameraAndHandsItBack) {
    Generation& valley = shownArea();
    engine::SceneObject& chain = game().Background->object();
    ASSERT_EQ(chain.parent(), &valley.object());
    // Taken before the chain changes parent, so a jump caused by the reparenting would show up in
    // the distance measured at the end.
    const glm::vec3 before = chain.position();
    chain.SetParent(valley.backgroundMover, true);
    valley.backgroundMover->GetComponent<engine::Animator>()->SetTrigger("Move");
    wait(0.6);
    EXPECT_EQ(chain.parent(), &valley.object());
    // The tile length is in the chain's own units, so it is multiplied by the chain's world scale
    // to compare it with a distance in world units.
    EXPECT_NEAR(chain.position().z - before.z,
                0.5f * holdfast::BackgroundGenerator::offsetZ * chain.lossyScale().z, 1e-2f);
    EXPECT_EQ(valley.backgroundMover->position(), glm::vec3(0.0f));
}

// A game over that comes while a block step's half-tile move is under way, and a Return right after
// it: the fresh chain sits on its slots, and browsing the worlds then meets no half-finished move.
class MidStepReturnTest : public RunTest, public ::testing::WithParamInterface<double> {};

TEST_P(MidStepReturnTest, TheFreshChainSitsOnItsSlots) {
    Generation& valley = shownArea();
    holdfast::BackgroundGenerator& chain = *game().Background;
    // The chain's resting place before any step. It is compared exactly at the end, so even a
    // small leftover from an interrupted move fails the test.
    const glm::vec3 slot = chain.object().localPosition;
    hold(*target("start-block"), 3);
    game().currentEvent = holdfast::GameEvent::Invincible;
    // The second step: it also extends the chain and has the oldest tile removed half a second on.
    const auto secondMove = [&] {
        return valley.blockCount == 2 && chain.object().parent() == valley.backgroundMover;
    };
    // Follows the block for one frame at a time, so the loop stops on the very frame in which the
    // second move is seen to begin and the parameter counts from there.
    for (double t = 0.0; t < 8.0 && !secondMove(); t += FrameSeconds) follow("block", FrameSeconds);
    // The loop also ends when its eight seconds run out, so the state is checked again before the
    // test builds on it.
    ASSERT_TRUE(secondMove());
    wait(GetParam());  // the game over comes this long into the move
    game().GameOver();
    lift(1);
    menu().ReturnToMenu();
    // Longer than the half second after which the oldest tile goes, so a removal still pending
    // from the old run would have struck the fresh chain by the time its tiles are counted.
    wait(1.0);
    EXPECT_EQ(chain.object().parent(), &valley.object());
    EXPECT_EQ(chain.object().localPosition, slot);
    EXPECT_EQ(valley.backgroundMover->localPosition, glm::vec3(0.0f));
    EXPECT_EQ(chain.object().childCount(), static_cast<std::size_t>(chain.count))
        << "every slot has its tile";
    for (const std::string& line : logLines)
        EXPECT_EQ(line.find("BackgroundMoved"), std::string::npos) << line;
}

TEST_P(MidStepReturnTest, BrowsingTheWorldsRightAfterTheReturnMeetsNoHalfFinishedMove) {
    Generation& valley = shownArea();
    holdfast::BackgroundGenerator& chain = *game().Background;
    const glm::vec3 slot = chain.object().localPosition;
    hold(*target("start-block"), 3);
    game().currentEvent = holdfast::GameEvent::Invincible;
    // Any move will do here, so the loop stops at the first one and does not look at the block
    // count.
    for (double t = 0.0; t < 6.0 && chain.object().parent() != valley.backgroundMover; t += FrameSeconds)
        follow("block", FrameSeconds);
    ASSERT_EQ(chain.object().parent(), valley.backgroundMover) << "a block step moves the chain";
    wait(GetParam());
    game().GameOver();
    lift(1);
    menu().ReturnToMenu();
    lift(1);
    menu().NextTheme();
    // A short stay on the next world, after which the way back shows the first area again, where a
    // leftover of the broken-off move would come to light.
    wait(0.45);
    menu().PreviousTheme();
    wait(1.0);
    EXPECT_EQ(chain.object().parent(), &valley.object());
    EXPECT_EQ(chain.object().localPosition, slot);
    EXPECT_EQ(valley.backgroundMover->localPosition, glm::vec3(0.0f));
    for (const std::string& line : logLines)
        EXPECT_EQ(line.find("BackgroundMoved"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(IntoTheMove, MidStepReturnTest, ::testing::Values(0.0, 0.1, 0.2, 0.3),
                         [](const auto& info) {
                             // Test names cannot hold a decimal point, so the offset is given in
                             // whole tenths: 0.3 becomes "After3Tenths". Two offsets within the
                             // same tenth would get the same name, which GoogleTest refuses.
                             return "After" + std::to_string(int(info.param * 10)) + "Tenths";
                         });

// The hazard's sweep at a pace, in one world: where it is, and which lanes' blocks it covers.
struct SweepRecord {
    std::map<int, double> firstMet;  // lane → when the finger's ray on that lane's block first met it
    // Stays empty if the hazard never came into sight, which is what the resting check expects.
    std::optional<double> firstShown;
};

class HazardTest : public SceneFixture {
protected:
    // Has to run before record() or sightMargin(), as both go through the hazard pointer that is
    // set here. The area exists only once the scene is built, so the pointer is fetched after
    // that.
    void startSweep(ThemeEnum world, float pace) {
        returningPlayerOn(world);
        build();
        begin();
        hazard = shownArea().Weapon;
        hazard->speed = pace;  // outside a run the area leaves the pace alone
        hazard->SetTrigger("Start");
    }
    // Steps frame by frame and notes the first time for each event, counted from the call and not
    // from the scene's start. Both warning and crossing are read in the same frame, so their
    // difference is exact to about a frame.
    SweepRecord record(double seconds) {
        SweepRecord seen;
        const double from = scene->time();
        for (double t = 0.0; t < seconds; t += FrameSeconds) {
            wait(FrameSeconds);
            const double at = scene->time() - from;
            if (!seen.firstShown && target("weapon")) seen.firstShown = at;
            // Runs from -3 to 3. A lane counts as met when the ray through the middle of its main
            // place hits the hazard before anything else, just as a finger on that lane's block
            // would find it.
            for (int lane = -(Lanes - 1) / 2; lane <= (Lanes - 1) / 2; ++lane) {
                const glm::vec2 finger = screenPointOf({lane * LaneSpacing, BlockMiddle, 0.0f});
                if (!seen.firstMet.contains(lane) && objectUnder(finger) == &hazard->object())
                    seen.firstMet[lane] = at;
            }
        }
        return seen;
    }
    engine::Animator* hazard = nullptr;
};

struct SweepPace {
    ThemeEnum world;
    float pace;      // the speed factor the area gives the hazard's animation
    double warning;  // the least time the hazard is in sight before it reaches a lane
};

class HazardSweepTest : public HazardTest, public ::testing::WithParamInterface<SweepPace> {};

TEST_P(HazardSweepTest, TheSweepShowsItselfBeforeItCrossesEveryLaneAndRestsOutOfSight) {
    startSweep(GetParam().world, GetParam().pace);
    // A swing lasts 3 s at pace 1, so the recording shrinks with the pace: about 5.33 s at 0.5625
    // and 1.6 s at 1.875.
    const SweepRecord sweep = record(3.0 / GetParam().pace);  // the first swing of the two
    ASSERT_TRUE(sweep.firstShown);
    // Every lane must have been met; this also guarantees that the minimum below is a real time
    // and not its starting value.
    ASSERT_EQ(sweep.firstMet.size(), static_cast<std::size_t>(Lanes));
    double firstLane = 1e9;
    for (const auto& [lane, at] : sweep.firstMet) firstLane = std::min(firstLane, at);
    EXPECT_GE(firstLane - *sweep.firstShown, GetParam().warning);

    // The same recorder now has to come back empty, which proves that the hazard neither shows nor
    // covers a lane while it waits.
    hazard->SetTrigger("Wait");
    const SweepRecord resting = record(1.0);
    EXPECT_FALSE(resting.firstShown);
    EXPECT_TRUE(resting.firstMet.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paces, HazardSweepTest,
    ::testing::Values(SweepPace{ThemeEnum::Valley, 0.5625f, 1.0}, SweepPace{ThemeEnum::Valley, 1.875f, 0.3},
                      SweepPace{ThemeEnum::Desert, 1.875f, 0.3}, SweepPace{ThemeEnum::Castle, 1.875f, 0.25},
                      SweepPace{ThemeEnum::Forest, 1.875f, 0.25}, SweepPace{ThemeEnum::Ice, 1.875f, 0.25}),
    [](const auto& info) {
        // The pace keeps the two Valley cases apart. The cast drops the fraction, so 0.5625 gives
        // "ValleyAt562".
        return nameOf(info.param.world) + "At" + std::to_string(static_cast<int>(info.param.pace * 1000));
    });

class HazardPanTest : public HazardTest, public ::testing::WithParamInterface<ThemeEnum> {};

// The blade's sounds come from where the player sees it: the swing from the left resting side to
// the right carries the hazard's channel, and the sweep sounding on it, from one speaker to the other.
TEST_P(HazardPanTest, TheBladesSoundsFollowItFromOneSpeakerToTheOther) {
    startSweep(GetParam(), 1.0f);
    std::vector<float> pans;               // frame by frame, once the channel sounds
    std::vector<float> pansWhileSweeping;  // while a sweep clip sounds on it
    for (double t = 0.0; t < 3.0; t += FrameSeconds) {
        wait(FrameSeconds);
        const auto* voice = audio.find(holdfast::Sound::AS_2->voice());
        // The channel has no voice until something sounds on it; those frames are skipped, so the
        // first pan recorded belongs to the wind-up.
        if (voice == nullptr) continue;
        pans.push_back(voice->pan);
        const bool sweeping =
            std::any_of(voice->oneShots.begin(), voice->oneShots.end(),
                        [](const auto& shot) { return shot.clip->name().starts_with("sweep"); });
        if (sweeping) pansWhileSweeping.push_back(voice->pan);
    }
    ASSERT_FALSE(pans.empty()) << "the wind-up sounds on the hazard's channel";
    EXPECT_LE(pans.front(), -0.9f) << "at rest on the left";
    EXPECT_GE(pans.back(), 0.9f) << "at rest on the right";
    // The comparison gives way by 0.05, so a step back from 0.40 to 0.37 passes while one from
    // 0.40 to 0.30 counts as out of order.
    EXPECT_TRUE(std::is_sorted(pans.begin(), pans.end(), [](float a, float b) { return a < b - 0.05f; }))
        << "one way across, with only the shake's small jitter back";
    // Guards front() and back() below, which must not be called on an empty vector.
    ASSERT_FALSE(pansWhileSweeping.empty()) << "the sweep sounds on the hazard's channel";
    EXPECT_GE(pansWhileSweeping.back() - pansWhileSweeping.front(), 0.6f) << "the sweep moves as it sounds";
}

INSTANTIATE_TEST_SUITE_P(Worlds, HazardPanTest, ::testing::Values(ThemeEnum::Valley, ThemeEnum::Ice),
                         [](const auto& info) { return nameOf(info.param); });

// A window of any shape, the hazard waiting at either side of the track: every corner of the space it
// is drawn in (its collider, grown by the reach of its shadow and outline) lies off that side of the
// screen.
struct WindowShape {
    glm::vec2 size;
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the shape's name in place of
    // its raw bytes.
    friend void PrintTo(const WindowShape& shape, std::ostream* out) { *out << shape.name; }
};

class RestingHazardTest : public HazardTest, public ::testing::WithParamInterface<WindowShape> {
protected:
    // How far the screen point of the hazard's nearest corner lies beyond the screen's side (positive
    // when out of sight).
    float sightMargin(bool left) const {
        const auto* collider = hazard->object().GetComponent<engine::BoxCollider>();
        // The allowance of 10 is added in the collider's local space, so the object's world matrix
        // scales and turns it along with the box.
        const glm::vec3 half = collider->size * 0.5f + glm::vec3(10.0f);
        const glm::vec2 screen = input.screenSize();
        float margin = 1e9f;
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the counter choose the signs: corner 5, binary 101, takes +x,
            // -y and +z.
            const glm::vec3 offset((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                   (corner & 4) ? half.z : -half.z);
            const glm::vec3 world =
                glm::vec3(hazard->object().worldMatrix() * glm::vec4(collider->center + offset, 1.0f));
            const glm::vec2 point = screenPointOf(world);
            // The smallest margin wins, so a single corner in view is enough to fail. On the left,
            // corners at x = -30 and x = 5 give 30 and -5, and the result is -5.
            margin = std::min(margin, left ? -point.x : point.x - screen.x);
        }
        return margin;
    }
};

TEST_P(RestingHazardTest, TheHazardWaitsOutOfSightOnBothSides) {
    // The window's size is set before the scene is built, so the camera starts out with the shape
    // under test.
    input.setScreenSize(GetParam().size);
    startSweep(ThemeEnum::Valley, 1.0f);
    // No frame has passed since the start trigger, so the hazard is sent to wait on the left
    // before its swing can carry it across.
    hazard->SetTrigger("Wait");
    wait(0.2);
    EXPECT_GT(sightMargin(true), 0.0f) << "resting on the left";
    hazard->SetTrigger("Start");
    // At pace 1 the first swing is over after 3 s, so 3.2 s lands in the pause on the far side.
    wait(3.2);  // between the two swings
    EXPECT_GT(sightMargin(false), 0.0f) << "waiting on the right";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RestingHazardTest,
    ::testing::Values(WindowShape{{540, 960}, "Phone"}, WindowShape{{1080, 2400}, "Tall"},
                      WindowShape{{1536, 2048}, "Tablet"}, WindowShape{{1920, 1080}, "Landscape"},
                      WindowShape{{2560, 1080}, "UltraWide"}, WindowShape{{3840, 1080}, "SuperWide"}),
    [](const auto& info) { return std::string(info.param.name); });

const auto WindowShapes = ::testing::Values(
    WindowShape{{540, 960}, "Phone"}, WindowShape{{1080, 2400}, "Tall"}, WindowShape{{1536, 2048}, "Tablet"},
    WindowShape{{1920, 1080}, "Landscape"}, WindowShape{{2560, 1080}, "UltraWide"});

class GroundFillTest : public SceneFixture,
                       public ::testing::WithParamInterface<std::tuple<ThemeEnum, WindowShape>> {
protected:
    // The largest flat piece of a world's scenery: the ground everything else stands on.
    static const engine::SceneObject* groundOf(ThemeEnum world) {
        // Scenery that cannot be found is treated as having no pieces, so the result is null and
        // the caller's assertion reports it.
        const engine::SceneObject* scenery = area(world).object().Find(nameOf(world) + "Scenery");
        const engine::SceneObject* ground = nullptr;
        for (const engine::SceneObject* piece :
             scenery ? scenery->children() : std::vector<engine::SceneObject*>{}) {
            const auto* renderer = piece->GetComponent<engine::MeshRenderer>();
            if (!renderer || renderer->shape != engine::MeshRenderer::Shape::Plane) continue;
            // Compares areas by local scale, which works because the pieces are siblings under one
            // parent. On a tie the earlier piece stays.
            if (!ground ||
                piece->localScale.x * piece->localScale.z > ground->localScale.x * ground->localScale.z)
                ground = piece;
        }
        return ground;
    }
};

// What the eye sees at the screen's corners and at the middle of its top edge is the world's ground,
// within the camera's reach: no band of the empty background above it, no edge of the world beside it.
TEST_P(GroundFillTest, TheGroundFillsTheWindowToItsCorners) {
    const auto [world, shape] = GetParam();
    input.setScreenSize(shape.size);
    returningPlayerOn(world);
    build();
    begin();
    wait(FrameSeconds);
    const engine::SceneObject* ground = groundOf(world);
    ASSERT_NE(ground, nullptr);
    // In the ground's own space the plane is a unit square about its centre, so one limit of 0.5
    // fits a ground of any size or rotation.
    const glm::mat4 toGround = glm::inverse(ground->worldMatrix());
    const glm::vec3 groundPoint = glm::vec3(ground->worldMatrix() * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const glm::vec2 size = shape.size;
    for (const glm::vec2 corner : {glm::vec2(0.0f), glm::vec2(size.x, 0.0f), glm::vec2(0.0f, size.y), size,
                                   glm::vec2(size.x / 2.0f, 0.0f), glm::vec2(size.x / 2.0f, size.y)}) {
        const engine::Ray ray = game().Cam->ScreenPointToRay(corner, size);
        // A ray that is level or climbing never reaches the ground, and a zero here would make the
        // division below meaningless, so the test stops.
        ASSERT_LT(ray.direction.y, 0.0f) << "the eye looks at the sky at " << corner.x << "," << corner.y;
        // Ray steps needed to come down to the ground's height: from y = 100 with a direction of
        // -0.5 down to y = 0 takes 200.
        const float along = (groundPoint.y - ray.origin.y) / ray.direction.y;
        const glm::vec3 hit = ray.origin + along * ray.direction;
        // Multiplied by the direction's length, so the distance is right even if the ray is not
        // normalised.
        EXPECT_LT(along * glm::length(ray.direction), game().Cam->farClip) << corner.x << "," << corner.y;
        const glm::vec3 local = glm::vec3(toGround * glm::vec4(hit, 1.0f));
        // On a ground 400 wide, a hit 180 from the middle gives 0.45 and passes, while one at 220
        // gives 0.55 and lies beside it.
        EXPECT_LE(std::abs(local.x), 0.5f) << "beside the ground at " << corner.x << "," << corner.y;
        EXPECT_LE(std::abs(local.z), 0.5f) << "beyond the ground at " << corner.x << "," << corner.y;
    }
}

// Five worlds by five window shapes make 25 cases, with names such as "ValleyPhone".
INSTANTIATE_TEST_SUITE_P(WorldsAndWindows, GroundFillTest, ::testing::Combine(AllWorlds, WindowShapes),
                         [](const auto& info) {
                             return nameOf(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

class AvoidTest : public RunTest, public ::testing::WithParamInterface<float> {};

TEST_P(AvoidTest, AFingerLiftedWhileTheBladePassesKeepsItsRun) {
    hold(*target("start-block"));
    for (double t = 0.0; t < 30.0; t += FrameSeconds) {
        // Written again on each frame of the run, so the pace stays at the parameter whatever the
        // game sets in between.
        if (game().started) game().WeaponCurrentSpeed = GetParam();
        const auto blade = target("weapon");
        const auto block = target("block");
        // Both points are on the screen, so 300 is a distance in pixels along x. With the blade or
        // the block out of sight nothing counts as near.
        const bool near = blade && block && std::abs(blade->x - block->x) < 300.0f;
        // The finger is down only when there is a block to hold and the blade is far from it;
        // during a track step without a block it is lifted as well.
        if (block && !near)
            hold(*block);
        else
            lift();
    }
    EXPECT_TRUE(game().started);
    EXPECT_EQ(holdfast::Params::profile.Death().at(0), 0u);
    const std::vector<std::string> played = sounds();
    const auto sweeps = std::count_if(played.begin(), played.end(),
                                      [](const std::string& name) { return name.starts_with("sweep"); });
    // Shows that the blade really came by several times, so surviving was the finger's doing and
    // not the lack of a hazard.
    EXPECT_GE(sweeps, 3);
    EXPECT_GE(game().score, 8);
}

INSTANTIATE_TEST_SUITE_P(BasePaces, AvoidTest, ::testing::Values(0.75f, 1.25f), [](const auto& info) {
    return "Pace" + std::to_string(static_cast<int>(info.param * 100));
});

}  // namespace
}  // namespace contenttest
