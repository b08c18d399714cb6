/*
 * Exercises the rules of a run beyond its clock: the block step with its score, achievements,
 * hazard speed and events, then the boosters and the choice of music. EventsTest starts a run and
 * empties the record of events, and the table-driven fixtures build on it; IdleBoosterTest stands
 * apart because it needs states in which no run is going. The tests set fields of the game and the
 * profile directly, make the call in question and read the outcome from the game, the menu's
 * labels and the recorded events.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "base/NumberFormat.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/ui/Label.h"
#include "support/GameFixture.h"
#include "support/Seconds.h"
#include "ui/Menu.h"

namespace {

using holdfast::Duration;
using holdfast::GameEvent;
using holdfast::MusicState;
using holdfast::Params;

// What the event line shows for an event, and for the warning before one (the fixture's stand-ins).
std::string captionOf(GameEvent event) {
    // The event's numeric value is added to 610 to find its text, so reordering GameEvent would
    // shift the captions.
    return holdfast::Translate::GetText(610 + static_cast<int>(event));
}
const std::string WarningCaption = "text 610";

using gametest::seconds;

class EventsTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Params::profile.first = false;
        start();
        game->GameStart();
        // Done last, so that whatever was recorded while the run started does not count. The tests
        // that compare whole lists or sizes depend on it.
        events.clear();
    }
    // Gives the ids in the order they were reported and checks on the way that each came with full
    // progress. The check is an EXPECT because an ASSERT does not compile in a function that
    // returns a value.
    std::vector<std::string> achievements() const {
        std::vector<std::string> ids;
        for (const auto& entry : eventsOf("achievement")) {
            EXPECT_EQ(entry.at("progress"), 100.0);
            ids.push_back(entry.at("id"));
        }
        return ids;
    }
};

// --- the block step ---

enum class Pace { Nothing, Warning, Event };

// Each row runs in a fresh fixture with the score set one lower, so what it expects comes from
// that single step and not from the steps that would have led there.
struct StepCase {
    std::int64_t score;  // after the step
    const char* achievement;
    // The rise follows from the score reached: 0.1 at 50, 0.2 at 75 and so on to 0.5 at 150, each
    // on top of 0.75. The rows below 50 and those from 175 up leave the speed unchanged.
    float weaponSpeed;  // from a base speed of 0.75
    Pace pace;
};

class BlockStepTest : public EventsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(BlockStepTest, CountsTheScoreReportsItSpeedsTheHazardAndSchedulesEvents) {
    const StepCase& c = GetParam();
    game->score = c.score - 1;
    // A text that no event writes, so a line left alone can be told from one that was rewritten or
    // cleared.
    menu->EventName->text = "before";
    game->Event();

    EXPECT_EQ(game->score, c.score);
    // A row with an empty id expects an empty list, so a report too many fails just as a missing
    // one does.
    const std::vector<std::string> expected =
        *c.achievement ? std::vector<std::string>{c.achievement} : std::vector<std::string>{};
    EXPECT_EQ(achievements(), expected);
    EXPECT_FLOAT_EQ(game->WeaponCurrentSpeed, c.weaponSpeed);
    switch (c.pace) {
        case Pace::Nothing:
            EXPECT_EQ(game->currentEvent, GameEvent::None);
            EXPECT_EQ(menu->EventName->text, "before");
            break;
        case Pace::Warning:
            EXPECT_EQ(game->currentEvent, GameEvent::None);
            EXPECT_EQ(menu->EventName->text, WarningCaption);
            EXPECT_EQ(menu->EventTimer->text, "");
            break;
        case Pace::Event:
            // The row leaves open which event starts, and the caption is compared with that of the
            // event actually chosen. None is ruled out first, and fatally, because the checks
            // after it make sense only for a real event.
            ASSERT_NE(game->currentEvent, GameEvent::None);
            EXPECT_EQ(game->_EventTimer, seconds(10));
            EXPECT_EQ(menu->EventName->text, captionOf(game->currentEvent));
            EXPECT_EQ(menu->EventTimer->text, "10<size=20>S");
            break;
    }
}

// Events fall on multiples of 25 and warnings one step earlier: 24 warns, 25 starts an event and
// 26 leaves the line alone. 1025 shows that the rhythm still holds far above the other scores.
INSTANTIATE_TEST_SUITE_P(
    Scores, BlockStepTest,
    ::testing::Values(
        StepCase{1, "", 0.75f, Pace::Nothing}, StepCase{24, "", 0.75f, Pace::Warning},
        StepCase{25, "achievement_sun_score_25", 0.75f, Pace::Event}, StepCase{26, "", 0.75f, Pace::Nothing},
        StepCase{49, "", 0.75f, Pace::Warning}, StepCase{50, "achievement_sun_score_50", 0.85f, Pace::Event},
        StepCase{75, "", 0.95f, Pace::Event}, StepCase{100, "achievement_sun_score_100", 1.05f, Pace::Event},
        StepCase{125, "", 1.15f, Pace::Event}, StepCase{150, "achievement_sun_score_150", 1.25f, Pace::Event},
        StepCase{175, "", 0.75f, Pace::Event}, StepCase{200, "achievement_sun_score_200", 0.75f, Pace::Event},
        StepCase{250, "achievement_sun_score_250", 0.75f, Pace::Event},
        StepCase{299, "", 0.75f, Pace::Warning},
        StepCase{300, "achievement_sun_score_300", 0.75f, Pace::Event},
        StepCase{301, "", 0.75f, Pace::Nothing}, StepCase{1025, "", 0.75f, Pace::Event}),
    [](const auto& info) { return "Score" + std::to_string(info.param.score); });

TEST_F(EventsTest, EveryEventKindComesUp) {
    std::set<GameEvent> seen;
    for (int i = 0; i < 200; ++i) {
        // Back to 24 on each pass, so that the step lands on 25 and starts an event.
        game->score = 24;
        game->Event();
        seen.insert(game->currentEvent);
        // Ends the countdown just started, so that 200 of them do not pile up.
        game->StopCoroutine("EventTimer");
    }
    // Comparing the whole set also fails if None turned up, which would mean that a step to 25 had
    // started nothing.
    EXPECT_EQ(seen, (std::set<GameEvent>{GameEvent::WeaponSpeed, GameEvent::TimerSpeed, GameEvent::Invincible,
                                         GameEvent::Extraction}));
}

TEST_F(EventsTest, AnEventCountsDownItsTenSecondsThenClearsItselfAndTheMusic) {
    game->CancelInvoke("ClockTicking");  // no block is held: keep the run from running out of time
    game->score = 24;
    game->Event();
    const GameEvent running = game->currentEvent;
    const std::string name = captionOf(running);
    EXPECT_EQ(musicStates().size(), running == GameEvent::Extraction ? 0u : 1u)
        << "the event's music; Extraction alone keeps the normal variant";

    wait(5.0);
    // Half of the ten seconds should be left, with 0.2 s either way for drift between the
    // countdown's steps and game time. The label is compared with the timer's actual value for the
    // same reason.
    EXPECT_GE(game->_EventTimer, seconds(4.8));
    EXPECT_LE(game->_EventTimer, seconds(5.2));
    EXPECT_EQ(menu->EventName->text, name);
    EXPECT_EQ(menu->EventTimer->text, holdfast::formatEventTime(game->_EventTimer));
    // Now 5.0 + 4.7 = 9.7 s have passed and the event must still run; the 0.6 s after that lead to
    // 10.3 s, past the end with a margin.
    wait(4.7);
    EXPECT_EQ(game->currentEvent, running);

    wait(0.6);
    EXPECT_EQ(game->currentEvent, GameEvent::None);
    EXPECT_EQ(game->_EventTimer, Duration::zero()) << "100 steps of 100 ms";
    EXPECT_EQ(menu->EventName->text, "");
    EXPECT_EQ(menu->EventTimer->text, "");
    EXPECT_EQ(holdfast::Sound::currentMusic, MusicState::Neutral);
}

TEST_F(EventsTest, ResetLeavesTheEventTimeForTheNextEventToSet) {
    game->_EventTimer = seconds(3);
    game->currentEvent = GameEvent::Invincible;
    // The event goes but its 3 s stay, so whether an event is running has to be read from
    // currentEvent and not from the timer.
    game->Reset();
    EXPECT_EQ(game->currentEvent, GameEvent::None);
    EXPECT_EQ(game->_EventTimer, seconds(3));
}

// --- boosters ---

struct BoosterCase {
    const char* name;
    // 0 draws on the extraction stock, 1 on the shields and 2 on the slowers; the rows with 3 and
    // -1 must change nothing.
    int id;
    std::uint32_t extraction, shields, slowers;  // stock before
    bool shieldHeld;
    bool spent;
    // The time on both boosters right after the call, before a tick can take anything off. A
    // shield has no time of its own, only the flag that follows.
    Duration extractBoost, weaponSlow;
    bool shieldAfter;
};

class BoosterTest : public EventsTest, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(BoosterTest, SpendsOneBoosterFromTheStockWhenItCan) {
    const BoosterCase& c = GetParam();
    Params::profile.ExtractionBoost = c.extraction;
    Params::profile.Shield = c.shields;
    Params::profile.WeaponSlower = c.slowers;
    game->shield = c.shieldHeld;

    game->activateBooster(c.id);

    // One is taken off the stock that matches the id, while the other two must stay whole. For id
    // 1 with a single shield that means 1 - 1 = 0 shields and the other stocks as they were.
    const std::uint32_t one = c.spent ? 1 : 0;
    EXPECT_EQ(Params::profile.ExtractionBoost, c.extraction - (c.id == 0 ? one : 0));
    EXPECT_EQ(Params::profile.Shield, c.shields - (c.id == 1 ? one : 0));
    EXPECT_EQ(Params::profile.WeaponSlower, c.slowers - (c.id == 2 ? one : 0));
    // A use is counted at index 0 whichever booster it was, and a refused one is not counted.
    EXPECT_EQ(Params::profile.BoostersUsed()[0], one);
    EXPECT_EQ(game->ExtractBoost, c.extractBoost);
    EXPECT_EQ(game->WeaponSlow, c.weaponSlow);
    EXPECT_EQ(game->shield, c.shieldAfter);
}

const Duration zero = Duration::zero();
const Duration halfMinute = Duration::fromSeconds(30);

// The rows with none left fill the other two stocks, as ExtractionNoneLeft does with 0, 3, 3, so
// that drawing on the wrong one would show. ShieldAlreadyHeld is refused in spite of two in stock
// and keeps both.
INSTANTIATE_TEST_SUITE_P(
    Stock, BoosterTest,
    ::testing::Values(BoosterCase{"Extraction", 0, 2, 0, 0, false, true, halfMinute, zero, false},
                      BoosterCase{"ExtractionNoneLeft", 0, 0, 3, 3, false, false, zero, zero, false},
                      BoosterCase{"Shield", 1, 0, 1, 0, false, true, zero, zero, true},
                      BoosterCase{"ShieldAlreadyHeld", 1, 0, 2, 0, true, false, zero, zero, true},
                      BoosterCase{"ShieldNoneLeft", 1, 3, 0, 3, false, false, zero, zero, false},
                      BoosterCase{"Slower", 2, 0, 0, 1, false, true, zero, halfMinute, false},
                      BoosterCase{"SlowerNoneLeft", 2, 3, 3, 0, false, false, zero, zero, false},
                      BoosterCase{"UnknownId", 3, 5, 5, 5, false, false, zero, zero, false},
                      BoosterCase{"NegativeId", -1, 5, 5, 5, false, false, zero, zero, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Outside a running run the booster buttons spend nothing: not the new player's only shield before
// the guided run, not a booster on the game-over screen.
class IdleBoosterTest : public gametest::GameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(IdleBoosterTest, NoBoosterIsSpentOutsideARunningRun) {
    const bool afterAGameOver = GetParam();
    // The parameter picks between two idle states: a new player whose run has not been started,
    // and a returning one whose run has been started and ended.
    Params::profile.first = !afterAGameOver;
    start();
    if (afterAGameOver) {
        game->GameStart();
        game->GameOver();
    }
    // Set after the run has been started and ended, so that only the calls below can still change
    // it. With one of each in stock, a refusal cannot come from an empty stock.
    Params::profile.ExtractionBoost = Params::profile.Shield = Params::profile.WeaponSlower = 1;
    for (const int id : {0, 1, 2}) game->activateBooster(id);
    EXPECT_EQ(Params::profile.ExtractionBoost, 1u);
    EXPECT_EQ(Params::profile.Shield, 1u);
    EXPECT_EQ(Params::profile.WeaponSlower, 1u);
    EXPECT_FALSE(game->shield);
    EXPECT_EQ(game->ExtractBoost, zero);
    EXPECT_EQ(game->WeaponSlow, zero);
    EXPECT_EQ(Params::profile.BoostersUsed()[0], 0u);
}

INSTANTIATE_TEST_SUITE_P(Idle, IdleBoosterTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "AfterAGameOver" : "BeforeTheGuidedRun";
});

TEST_F(EventsTest, TimedBoostersStackTheirThirtySeconds) {
    Params::profile.ExtractionBoost = 2;
    game->activateBooster(0);
    game->activateBooster(0);
    // The second booster adds to the first, 30 + 30 = 60 s, instead of starting the time afresh.
    EXPECT_EQ(game->ExtractBoost, seconds(60));
    EXPECT_EQ(Params::profile.ExtractionBoost, 0u);
    EXPECT_EQ(Params::profile.BoostersUsed()[0], 2u);
    EXPECT_EQ(holdfast::Sound::currentMusic, MusicState::Rich);
}

struct TotalCase {
    std::uint32_t usedBefore;  // in another world
    bool spends;
    const char* achievement;
};

class BoosterTotalTest : public EventsTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(BoosterTotalTest, ReportsTheBoostersUsedOverAllWorldsEvenWhenNothingIsSpent) {
    // The run counts its own uses at index 0, so the total comes out right only if the worlds are
    // summed: 4 here and 1 spent in the run make 5.
    Params::profile.BoostersUsed()[3] = GetParam().usedBefore;
    // Without stock the call spends nothing, yet the total is still expected to be reported.
    Params::profile.WeaponSlower = GetParam().spends ? 1 : 0;
    game->activateBooster(2);
    const std::vector<std::string> expected = *GetParam().achievement
                                                  ? std::vector<std::string>{GetParam().achievement}
                                                  : std::vector<std::string>{};
    EXPECT_EQ(achievements(), expected);
}

// An achievement belongs to an exact total: 4 used before and 1 spent make 5, and so do 5 used
// before with nothing spent. The ids are compared letter for letter and differ in their number of
// o's, so they have to stay as written.
INSTANTIATE_TEST_SUITE_P(Totals, BoosterTotalTest,
                         ::testing::Values(TotalCase{0, true, "achievement_boost_1"}, TotalCase{1, true, ""},
                                           TotalCase{4, true, "achievement_booost_5"},
                                           TotalCase{5, false, "achievement_booost_5"},
                                           TotalCase{9, true, "achievement_boooost_10"},
                                           TotalCase{19, true, "achievement_booooost_20"},
                                           TotalCase{39, true, "achievement_boooooost_40"},
                                           TotalCase{49, true, "achievement_booooooost_50"},
                                           TotalCase{99, true, "achievement_boooooooost_100"},
                                           TotalCase{100, true, ""}),
                         [](const auto& info) {
                             // Test names within a suite must be unique, so two rows may not share
                             // both the count and the spending; 5 without stock becomes
                             // After5SpendingNothing.
                             return "After" + std::to_string(info.param.usedBefore) +
                                    (info.param.spends ? "Spending" : "SpendingNothing");
                         });

// --- music ---

struct MusicCase {
    // A booster counts as on while it has time left; the test turns these flags into 5 s or zero.
    bool shield, boosted, slowed;
    GameEvent event;
    MusicState music;
};

class MusicTest : public EventsTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicTest, ThePlayOfTheRunChoosesTheVariant) {
    const MusicCase& c = GetParam();
    // No row expects Lobby, so the chosen variant always differs from the current one and has to
    // be requested. Starting from Neutral, a row that expects Neutral could leave the list empty.
    holdfast::Sound::currentMusic = MusicState::Lobby;
    game->shield = c.shield;
    game->ExtractBoost = c.boosted ? seconds(5) : Duration::zero();
    game->WeaponSlow = c.slowed ? seconds(5) : Duration::zero();
    game->currentEvent = c.event;

    game->CheckMusic();

    // Fatal, because calling back() on an empty list is undefined.
    ASSERT_FALSE(musicStates().empty());
    EXPECT_EQ(musicStates().back(), std::string(holdfast::toString(c.music)));
}

using E = GameEvent;
using M = MusicState;

// The rows cover all 2 * 2 * 2 * 5 = 40 combinations. Slowing cancels either speed event, so
// slowed with WeaponSpeed is Neutral. Invincible muffles like a shield, but without one it also
// drops the Rich part: boosted gives Muffled, against MuffledRich with the shield. Without the
// booster, the Extraction event brings in Rich only while the hazard is slowed. A rule that merely
// adds up the parts would therefore fail some rows.
INSTANTIATE_TEST_SUITE_P(EveryState, MusicTest,
                         ::testing::Values(
                             // no shield, no extraction booster, hazard at speed
                             MusicCase{false, false, false, E::None, M::Neutral},
                             MusicCase{false, false, false, E::WeaponSpeed, M::Speed},
                             MusicCase{false, false, false, E::TimerSpeed, M::Speed},
                             MusicCase{false, false, false, E::Invincible, M::Muffled},
                             MusicCase{false, false, false, E::Extraction, M::Neutral},
                             // no shield, no extraction booster, hazard slowed
                             MusicCase{false, false, true, E::None, M::Slowed},
                             MusicCase{false, false, true, E::WeaponSpeed, M::Neutral},
                             MusicCase{false, false, true, E::TimerSpeed, M::Neutral},
                             MusicCase{false, false, true, E::Invincible, M::MuffledSlowed},
                             MusicCase{false, false, true, E::Extraction, M::RichSlowed},
                             // no shield, extraction booster
                             MusicCase{false, true, false, E::None, M::Rich},
                             MusicCase{false, true, false, E::WeaponSpeed, M::RichSpeed},
                             MusicCase{false, true, false, E::TimerSpeed, M::RichSpeed},
                             MusicCase{false, true, false, E::Invincible, M::Muffled},
                             MusicCase{false, true, false, E::Extraction, M::Rich},
                             MusicCase{false, true, true, E::None, M::RichSlowed},
                             MusicCase{false, true, true, E::WeaponSpeed, M::Rich},
                             MusicCase{false, true, true, E::TimerSpeed, M::Rich},
                             MusicCase{false, true, true, E::Invincible, M::MuffledSlowed},
                             MusicCase{false, true, true, E::Extraction, M::RichSlowed},
                             // shield, no extraction booster
                             MusicCase{true, false, false, E::None, M::Muffled},
                             MusicCase{true, false, false, E::WeaponSpeed, M::MuffledSpeed},
                             MusicCase{true, false, false, E::TimerSpeed, M::MuffledSpeed},
                             MusicCase{true, false, false, E::Invincible, M::Muffled},
                             MusicCase{true, false, false, E::Extraction, M::Muffled},
                             MusicCase{true, false, true, E::None, M::MuffledSlowed},
                             MusicCase{true, false, true, E::WeaponSpeed, M::Muffled},
                             MusicCase{true, false, true, E::TimerSpeed, M::Muffled},
                             MusicCase{true, false, true, E::Invincible, M::MuffledSlowed},
                             MusicCase{true, false, true, E::Extraction, M::MuffledRichSlowed},
                             // shield and extraction booster
                             MusicCase{true, true, false, E::None, M::MuffledRich},
                             MusicCase{true, true, false, E::WeaponSpeed, M::MuffledRichSpeed},
                             MusicCase{true, true, false, E::TimerSpeed, M::MuffledRichSpeed},
                             MusicCase{true, true, false, E::Invincible, M::MuffledRich},
                             MusicCase{true, true, false, E::Extraction, M::MuffledRich},
                             MusicCase{true, true, true, E::None, M::MuffledRichSlowed},
                             MusicCase{true, true, true, E::WeaponSpeed, M::MuffledRich},
                             MusicCase{true, true, true, E::TimerSpeed, M::MuffledRich},
                             MusicCase{true, true, true, E::Invincible, M::MuffledRichSlowed},
                             MusicCase{true, true, true, E::Extraction, M::MuffledRichSlowed}),
                         [](const auto& info) {
                             // The name joins the flags that are set with the event, so each
                             // combination gets its own and a row entered twice would clash.
                             const MusicCase& c = info.param;
                             return std::string(c.shield ? "Shield" : "") + (c.boosted ? "Boosted" : "") +
                                    (c.slowed ? "Slowed" : "") + std::string(holdfast::toString(c.event));
                         });

TEST_F(EventsTest, WithTheMusicSwitchedOffNoVariantIsRequested) {
    Params::music = false;
    // A shield calls for Muffled instead of Neutral, so an empty list is due to the switch and not
    // to a variant that stayed the same.
    game->shield = true;
    game->CheckMusic();
    EXPECT_TRUE(musicStates().empty());
}

}  // namespace
