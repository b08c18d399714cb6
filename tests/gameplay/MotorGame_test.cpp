/*
 * Follows a run through its life: the clock at scene start, GameStart, GameOver, Retry and the
 * statistics written by UpdateStats, and then the game's named operations and its snapshot. Tests
 * usually fill Params::profile first, call start() to bring up the scene, and then set game fields
 * or let time pass with wait. Results are read from the game, the profile, the menu's labels and
 * the logged sounds, music states and events. Retry is called only after GameOver, since it
 * resumes the run that GameOver stopped. Expected times rest on counters that move in fixed steps,
 * 0.1 s for the clock and 0.05 s for the time in game.
 */
#include "gameplay/MotorGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playfield/Block.h"
#include "support/GameFixture.h"
#include "support/Seconds.h"
#include "ui/Menu.h"
#include "vocabulary/ThemeEnum.h"

namespace {

using holdfast::Duration;
using holdfast::GameEvent;
using holdfast::Params;

using gametest::seconds;

class MotorGameTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        block = &addBlock("Block", {0.0f, 0.0f, 0.0f});
        block->pressable = true;
        // On a first launch GameStart does not start the clock, so most tests need this off. The
        // two tutorial tests set it again before start().
        Params::profile.first = false;
    }
    holdfast::Block* block = nullptr;
};

// --- full clock per world ---

struct WorldClock {
    int world;
    // The full clock expected for that world.
    double seconds;
};

class WorldClockTest : public MotorGameTest, public ::testing::WithParamInterface<WorldClock> {};

TEST_P(WorldClockTest, SceneStartAndEveryRunStartWithTheWorldsFullClock) {
    Params::profile.currentTheme(GetParam().world);
    // Marks every world as owned, so ownership cannot affect the clocks being compared.
    Params::profile.hasTheme().assign(holdfast::NumberOfThemes, true);
    start();
    EXPECT_EQ(holdfast::MotorGame::Instance, game);
    EXPECT_EQ(game->Timer, seconds(GetParam().seconds));

    // Emptied so that the second check cannot pass on the value left by the scene start.
    game->Timer = Duration::zero();
    game->GameStart();
    EXPECT_EQ(game->Timer, seconds(GetParam().seconds));
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldClockTest,
                         ::testing::Values(WorldClock{0, 10}, WorldClock{1, 7}, WorldClock{2, 5},
                                           WorldClock{3, 5}, WorldClock{4, 5}),
                         [](const auto& info) {
                             // The world names become test name suffixes, so they must be unique
                             // and made of characters gtest accepts, such as letters and digits.
                             return std::string(holdfast::ThemeNames.at(info.param.world));
                         });

// --- run start ---

TEST_F(MotorGameTest, GameStartCountsTheRunClearsItsValuesAndTellsTheMenu) {
    Params::profile.currentTheme(1);
    Params::profile.hasTheme()[1] = true;
    start();
    // From here each field gets a value that a fresh run would not have, so one that GameStart
    // fails to clear shows up below.
    game->score = 40;
    game->ResourceCollected = 12;
    game->shield = true;
    game->ExtractBoost = seconds(3);
    game->WeaponCurrentSpeed = 1.25f;
    game->currentEvent = GameEvent::Extraction;
    game->_EventTimer = seconds(4);
    game->timeInGame = seconds(8);
    game->pointerTimeout = true;
    game->stopped = true;

    game->GameStart();

    EXPECT_EQ(Params::profile.NumberOfGames()[1], 1u);
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(game->ResourceCollected, 0);
    EXPECT_FALSE(game->shield);
    EXPECT_EQ(game->ExtractBoost, Duration::zero());
    // The speed falls from 1.25 back to its starting value instead of carrying over.
    EXPECT_FLOAT_EQ(game->WeaponCurrentSpeed, 0.75f);
    EXPECT_EQ(game->currentEvent, GameEvent::None);
    EXPECT_EQ(game->_EventTimer, seconds(4)) << "the next event sets its own time";
    EXPECT_EQ(game->timeInGame, Duration::zero());
    EXPECT_FALSE(game->pointerTimeout);
    EXPECT_TRUE(game->started);
    EXPECT_FALSE(game->stopped);
    EXPECT_TRUE(game->canRetry) << "the menu arms the one retry of the run";
    EXPECT_TRUE(menu->animator->isTriggerSet("Play"));
    EXPECT_FALSE(menu->FingerTutorial[1]->activeSelf());
    EXPECT_TRUE(menu->FingerTutorial[0]->activeSelf());
    EXPECT_EQ(menu->Score->text, "0");
    EXPECT_EQ(menu->EventName->text, "");
    EXPECT_TRUE(game->IsInvoking("ClockTicking"));
    EXPECT_TRUE(game->IsInvoking("TimeInGameCounter"));
    // Compares the whole history, so start() and GameStart together may leave just one entry.
    EXPECT_EQ(musicStates(), std::vector<std::string>{"Neutral"});
}

TEST_F(MotorGameTest, TheFirstRunsClockStandsStillUntilARetryStartsIt) {
    Params::profile.first = true;
    start();
    game->GameStart();
    // Three seconds is well past the one second after which a revived run's clock begins to tick.
    wait(3.0);
    EXPECT_FALSE(game->IsInvoking("ClockTicking"));
    EXPECT_EQ(game->Timer, seconds(10));
    EXPECT_FLOAT_EQ(menu->Clock->fillAmount, 1.0f);
    EXPECT_FALSE(menu->animator->isTriggerSet("Play")) << "the tutorial drives the screens";

    game->GameOver();
    game->Retry();
    // Ten ticks of 0.1 s fall between 1.0 and 1.9 s, taking 10 s down to 9 s. Stopping at 1.95
    // keeps the check midway between two ticks.
    wait(1.95);
    EXPECT_EQ(game->Timer, seconds(9)) << "ticks at 1.0, 1.1 ... 1.9 s after the revive";
}

TEST_F(MotorGameTest, TheTutorialsSecondStepStartsTheClockAndEndsTheFirstLaunch) {
    Params::profile.first = true;
    start();
    game->GameStart();
    // The first step alone must leave both the clock and the first launch flag untouched.
    menu->TutoNext();
    wait(1.0);
    EXPECT_EQ(game->Timer, seconds(10));
    EXPECT_TRUE(Params::profile.first);

    menu->TutoNext();
    EXPECT_FALSE(Params::profile.first);
    // Five ticks of 0.1 s fit in, so 10 s becomes 9.5 s, and the wait ends halfway to the next
    // tick.
    wait(0.95);
    EXPECT_EQ(game->Timer, seconds(9.5)) << "ticks at 0.5, 0.6 ... 0.9 s after the second step";
}

// --- game over and revive ---

TEST_F(MotorGameTest, GameOverReleasesTheHeldBlockBeforeTheMenuHearsOfIt) {
    start();
    game->GameStart();
    hold(screenPointOf(*block), 3);
    ASSERT_TRUE(game->hasHit);
    ASSERT_TRUE(block->animator->GetBool("Pressed"));

    // Starts as true so that the test fails if the menu's line is never logged.
    bool heardWhileHeld = true;
    onLog = [&](std::string_view line) {
        // Looks at the block at the very moment the line is logged. Checking after GameOver
        // returns could not tell which came first.
        if (line.starts_with("Menu.OnGameEnd"))
            heardWhileHeld = game->hasHit || block->animator->GetBool("Pressed");
    };
    game->score = 7;
    game->ResourceCollected = 19;
    game->GameOver();

    EXPECT_FALSE(heardWhileHeld);
    // The arguments are the score and then the resources; 7 and 19 differ so that a swap would be
    // noticed.
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "Menu.OnGameEnd(7, 19)"), logLines.end());
    EXPECT_FALSE(game->IsInvoking("TimeOnBlockCounter"));
    EXPECT_FALSE(game->IsInvoking("TimeInGameCounter"));
    EXPECT_FALSE(game->IsInvoking("ClockTicking"));
    EXPECT_TRUE(game->pointerTimeout);
    EXPECT_FALSE(game->started);
    EXPECT_TRUE(game->stopped);
    EXPECT_EQ(sounds().back(), "loose");
    EXPECT_EQ(musicStates().back(), "None");
}

TEST_F(MotorGameTest, GameOverWithNoBlockHeldReleasesNothingAndHidesThePopups) {
    start();
    game->GameStart();
    hold(screenPointOf(*block), 3);
    lift(3);
    // Pressed is set by hand while nothing is held. If GameOver released the last block
    // regardless, this would turn false.
    block->animator->SetBool("Pressed", true);  // a release now would show
    // Child 0 is the part of a popup that gets hidden. Switching it on first makes the hiding
    // visible.
    for (auto* popup : popups) popup->GetChild(0).SetActive(true);

    game->GameOver();

    EXPECT_TRUE(block->animator->GetBool("Pressed"));
    for (auto* popup : popups) EXPECT_FALSE(popup->GetChild(0).activeSelf()) << popup->name;
}

TEST_F(MotorGameTest, ARevivedRunKeepsItsValuesAndGetsAFullClockThatTicksAfterOneSecond) {
    start();
    game->GameStart();
    // Lets the clock and the time in game move, so that a refilled clock and a kept time can be
    // told apart from untouched ones.
    wait(2.0);
    game->score = 30;
    game->ResourceCollected = 40;
    game->swapCounter = 3;
    game->ExtractBoost = seconds(20);
    game->WeaponSlow = seconds(10);
    game->shield = true;
    game->WeaponCurrentSpeed = 0.95f;
    // Copied before the game over, as the revive must bring back exactly this value.
    const Duration inGame = game->timeInGame;
    game->GameOver();

    game->Retry();

    EXPECT_EQ(game->score, 30);
    EXPECT_EQ(game->ResourceCollected, 40);
    EXPECT_EQ(game->swapCounter, 3);
    EXPECT_TRUE(game->shield);
    EXPECT_FLOAT_EQ(game->WeaponCurrentSpeed, 0.95f);
    EXPECT_EQ(game->timeInGame, inGame);
    EXPECT_EQ(game->Timer, seconds(10));
    EXPECT_FALSE(game->canRetry);
    EXPECT_FALSE(game->pointerTimeout);
    EXPECT_TRUE(game->started);
    EXPECT_FALSE(game->stopped);

    wait(0.95);
    EXPECT_EQ(game->ExtractBoost, seconds(20)) << "no tick before 1.0 s";
    // The waits add up to 1.05 s, which covers the single tick at 1.0 s. That tick takes 0.1 s
    // from the boost, the slowdown and the clock alike: 20 becomes 19.9 and 10 becomes 9.9.
    wait(0.1);
    EXPECT_EQ(game->ExtractBoost, seconds(19.9));
    EXPECT_EQ(game->WeaponSlow, seconds(9.9));
    EXPECT_EQ(game->Timer, seconds(9.9));
}

TEST_F(MotorGameTest, ARevivedRunResumesItsEventWithTheTimeItHadLeft) {
    start();
    game->GameStart();
    game->score = 24;
    game->Event();
    wait(6.05);
    // The test does not fix which event comes up, so it remembers the running one and compares
    // against that.
    const GameEvent running = game->currentEvent;
    ASSERT_NE(running, GameEvent::None);
    game->GameOver();
    // Read after GameOver, so the later comparison covers only the time spent stopped.
    const Duration left = game->_EventTimer;
    EXPECT_EQ(game->currentEvent, running) << "game over keeps the event";
    wait(2.0);
    EXPECT_EQ(game->_EventTimer, left) << "and its countdown stops";

    game->Retry();
    // The label's text number is 610 plus the event's enum value, so value 2 would use text 612.
    // Reordering GameEvent therefore changes which text is shown.
    EXPECT_EQ(menu->EventName->text, holdfast::Translate::GetText(610 + static_cast<int>(running)));
    // Waits for the remaining time and a little more, so the event ends on the countdown it had
    // left, not on a new one.
    wait(left.totalSeconds() + 0.1);
    EXPECT_EQ(game->currentEvent, GameEvent::None);
    EXPECT_EQ(menu->EventName->text, "");
}

TEST_F(MotorGameTest, ARevivedRunWithoutAnEventClearsTheEventLabelAndReselectsTheMusic) {
    start();
    game->GameStart();
    game->GameOver();
    // Placeholder text makes it visible that Retry clears the labels, which could otherwise have
    // been empty all along.
    menu->EventName->text = "stale";
    menu->EventTimer->text = "stale";

    game->Retry();

    EXPECT_EQ(menu->EventName->text, "");
    EXPECT_EQ(menu->EventTimer->text, "");
    EXPECT_EQ(musicStates().back(), "Neutral");
}

// --- end-of-run statistics ---

struct StatsCase {
    const char* name;
    double timeInGame;
    double timeOnBlock;
    // The seconds expected in the profile once the fraction is dropped, not rounded: 12.95 adds 12
    // and 59.95 adds 59.
    std::uint64_t wholeInGame;
    std::uint64_t wholeOnBlock;
};

class UpdateStatsTest : public MotorGameTest, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(UpdateStatsTest, AddsTheWholeSecondsOfTheTimeCounters) {
    Params::profile.currentTheme(2);
    // A total already in place shows that the time is added and does not replace it: 100 and 12.95
    // give 112.
    Params::profile.TimeInGame()[2] = 100;
    start();
    game->timeInGame = seconds(GetParam().timeInGame);
    game->timeOnBlock = seconds(GetParam().timeOnBlock);
    game->UpdateStats();
    EXPECT_EQ(Params::profile.TimeInGame()[2], 100 + GetParam().wholeInGame);
    EXPECT_EQ(Params::profile.TimeOnBlock()[2], GetParam().wholeOnBlock);
}

INSTANTIATE_TEST_SUITE_P(Fractions, UpdateStatsTest,
                         ::testing::Values(StatsCase{"TwelvePointNineFive", 12.95, 3.5, 12, 3},
                                           StatsCase{"UnderASecond", 0.95, 0.05, 0, 0},
                                           StatsCase{"AMinute", 60.0, 59.95, 60, 59}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotorGameTest, ARevivedRunIsRecordedOnceWithTheTotalsOfBothParts) {
    Params::profile.currentTheme(3);
    Params::profile.hasTheme()[3] = true;
    start();
    // The menu keeps its own current world, so it is set to match the one in the profile.
    menu->currentTheme = 3;
    game->GameStart();
    // Of these 2.0 s only 1.5 s count, and of the 1.0 s after the revive only 0.5 s, because
    // counting begins half a second into each part.
    wait(2.0);
    game->ResourceCollected = 40;
    game->GameOver();
    game->Retry();
    wait(1.0);
    // The revive kept the 40, so the run now holds 65. Recording it at both game overs would give
    // 40 + 65 = 105.
    game->ResourceCollected += 25;
    // Larger than 4,294,967,295, the most an unsigned 32-bit number can hold, so any narrowing on
    // the way to the leaderboard would change it.
    game->score = 5'000'000'123;
    game->GameOver();

    // Called once, after the second game over, and the single leaderboard event below must cover
    // the whole run.
    game->UpdateStats();

    EXPECT_EQ(Params::profile.ResourceExtracted()[3], 65u);
    EXPECT_EQ(Params::profile.TimeInGame()[3], 2u) << "1.5 s + 0.5 s in 50 ms steps";
    const auto boards = eventsOf("leaderboard");
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].at("id"), "leaderboard_forest");
    EXPECT_EQ(boards[0].at("score"), 5'000'000'123) << "the full 64-bit score";
}

// --- named operations and the snapshot ---

TEST_F(MotorGameTest, EveryOperationAndRoutineIsReachableByName) {
    start();
    for (const char* name :
         {"GameStart", "Reset", "GameOver", "Retry", "TimeInGameCounter", "TimeOnBlockCounter", "UpdateStats",
          "ClockTicking", "Event", "activateBooster", "CheckMusic"})
        EXPECT_TRUE(game->hasOperation(name)) << name;
    // Routines are looked up separately from the plain operations, and a null result means the
    // name is not registered.
    for (const char* name : {"EventTimer", "WeaponTimeout", "PointerTimeout"})
        EXPECT_NE(game->operations().findRoutine(name), nullptr) << name;
}

TEST_F(MotorGameTest, TheRunSnapshotShowsEveryFieldByNameTicksAndObjectNames) {
    start();
    game->GameStart();
    hold(screenPointOf(*block), 3);
    // Set directly so that the snapshot has an event to show by name instead of by number.
    game->currentEvent = GameEvent::TimerSpeed;

    const nlohmann::json run = automation.snapshot.build().at("run");

    std::vector<std::string> keys;
    for (const auto& [key, value] : run.items()) keys.push_back(key);
    // The full set of names in the snapshot. A field added to it or renamed there has to be
    // changed here as well.
    std::vector<std::string> fields{
        "Instance",      "Cam",        "resources",    "resourceHolder",    "swapCounter",
        "hit",           "hasHit",     "pointerOn",    "weaponTimeout",     "pointerTimeout",
        "lastBlockHit",  "Timer",      "TimerMax",     "started",           "stopped",
        "checkPosition", "Background", "currentEvent", "_EventTimer",       "eventCooldown",
        "ExtractBoost",  "WeaponSlow", "shield",       "ResourceCollected", "score",
        "canRetry",      "timeInGame", "timeOnBlock",  "WeaponCurrentSpeed"};
    // nlohmann::json keeps object keys in sorted order, so the expected names are sorted before
    // the two lists are compared.
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(keys, fields);
    EXPECT_EQ(run.at("Instance"), "MotorGame");
    EXPECT_EQ(run.at("Cam"), "Camera");
    EXPECT_EQ(run.at("lastBlockHit"), "Block");
    EXPECT_EQ(run.at("hit").at("object"), "Block");
    EXPECT_EQ(run.at("Background"), "Background");
    EXPECT_EQ(run.at("currentEvent"), "TimerSpeed");
    // Durations appear as ticks of 100 ns: 10 s is 100,000,000, and the 7 s of world 1 is
    // 70,000,000.
    EXPECT_EQ(run.at("Timer"), 100'000'000);
    EXPECT_EQ(run.at("TimerMax").at(1), 70'000'000);
    EXPECT_EQ(run.at("resourceHolder").at(3), "Popup3");
}

TEST_F(MotorGameTest, TheSnapshotForgetsAHeldBlockThatWasDestroyed) {
    start();
    game->GameStart();
    hold(screenPointOf(*block), 3);
    lift(3);
    // Destroys the block's parent when it has one, so that the object around it goes too, and
    // otherwise the block itself.
    scene->Destroy(block->object().parent() ? *block->object().parent() : block->object());
    wait(0.05);

    const nlohmann::json run = automation.snapshot.build().at("run");
    // at() throws when a key is absent, so the fields must still be there and hold null.
    EXPECT_TRUE(run.at("lastBlockHit").is_null());
    EXPECT_TRUE(run.at("hit").is_null());
}

}  // namespace
