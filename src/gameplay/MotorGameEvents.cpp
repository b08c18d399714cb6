/*
 * Sets the pace of a run from its score and handles timed events, boosters and the music that goes
 * with them. Each call of Event adds a point, which may unlock an achievement, change the hazard's
 * base speed, announce an event or start one. The EventTimer routine then counts the event down
 * and clears it, while the boosters bought into a run are counted down by ClockTicking. Both sides
 * share currentEvent, the booster times and the shield, from which CheckMusic works out the music.
 */
#include <array>
#include <utility>

#include "audio/Sound.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/scene/Fault.h"
#include "platform/system/Random.h"
#include "services/GameServiceIds.h"
#include "services/PlayGamesScript.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {

constexpr Duration EventLength = Duration::fromSeconds(10);
constexpr Duration EventStep = Duration::fromMilliseconds(100);
// The same length as EventStep, in seconds for the wait. If the two differ, the displayed time
// drifts from game time; as they stand, an event takes 100 waits.
constexpr float EventStepSeconds = 0.1f;
constexpr Duration BoosterLength = Duration::fromSeconds(30);
constexpr double Unlocked = 100.0;

constexpr std::array<std::pair<std::int64_t, const char*>, 7> ScoreAchievements{{
    {25, GameServiceIds::achievement_sun_score_25},
    {50, GameServiceIds::achievement_sun_score_50},
    {100, GameServiceIds::achievement_sun_score_100},
    {150, GameServiceIds::achievement_sun_score_150},
    {200, GameServiceIds::achievement_sun_score_200},
    {250, GameServiceIds::achievement_sun_score_250},
    {300, GameServiceIds::achievement_sun_score_300},
}};

// The hazard's base speed from these scores on.
constexpr std::array<std::pair<std::int64_t, float>, 5> WeaponSpeeds{{
    {50, 0.85f},
    {75, 0.95f},
    {100, 1.05f},
    {125, 1.15f},
    {150, 1.25f},
}};

constexpr std::array<std::pair<std::int32_t, const char*>, 7> BoosterAchievements{{
    {1, GameServiceIds::achievement_boost_1},
    {5, GameServiceIds::achievement_booost_5},
    {10, GameServiceIds::achievement_boooost_10},
    {20, GameServiceIds::achievement_booooost_20},
    {40, GameServiceIds::achievement_boooooost_40},
    {50, GameServiceIds::achievement_booooooost_50},
    {100, GameServiceIds::achievement_boooooooost_100},
}};

}  // namespace

void MotorGame::Event() {
    score += 1;
    const std::int64_t reached = score;
    // Comparing for equality is enough because the score rises by exactly one per call, so no
    // threshold is jumped over.
    for (const auto& [at, id] : ScoreAchievements)
        if (reached == at) PlayGamesScript::UnlockAchievement(id, Unlocked);
    for (const auto& [at, speed] : WeaponSpeeds)
        if (reached == at) WeaponCurrentSpeed = speed;
    // Must come before the modulo, which is undefined for zero.
    if (eventCooldown <= 0) throw engine::Fault("event cooldown must be positive");
    // With a cooldown of 25, score 24 gives phase 24 and shows the warning, and score 25 gives
    // phase 0 and starts an event; 49 and 50 do the same. A cooldown of 1 would only ever warn, as
    // phase 0 then meets the first test.
    const std::int64_t phase = reached % eventCooldown;
    if (phase == eventCooldown - 1) {
        menu().Event(std::string(EventWarning), Duration::zero());
    } else if (phase == 0) {
        engine::Random draw;  // a fresh generator for every event
        // The cast relies on the numeric values of GameEvent, so reordering that enum changes
        // which event a draw gives.
        currentEvent = static_cast<GameEvent>(draw.Next(4) + 1);
        // Event and time must both be set before the routine starts, because its first steps read
        // them.
        _EventTimer = EventLength;
        StartCoroutine("EventTimer");
    }
}

void MotorGame::showEvent() const {
    menu().Event(std::string(toString(currentEvent)), _EventTimer);
}

// Keeps its progress in fields rather than locals, so a routine stopped at game over can be
// started afresh by Retry: with 4.2 s left it goes on from 4.2 s. With no time left the loop is
// skipped, and the call just selects the music and clears the event text.
engine::Routine MotorGame::EventTimer() {
    CheckMusic();
    showEvent();
    while (_EventTimer > Duration::zero()) {
        co_await engine::WaitForSeconds{EventStepSeconds};
        _EventTimer -= EventStep;
        showEvent();
    }
    currentEvent = GameEvent::None;
    CheckMusic();
    menu().Event("", Duration::zero());
}

void MotorGame::spendBooster(int id) {
    Profile& profile = Params::profile;
    std::uint32_t& used = profile.BoostersUsed().at(static_cast<std::size_t>(world()));
    if (id == 0 && profile.ExtractionBoost > 0) {
        profile.ExtractionBoost -= 1;
        // Time is added, not replaced: a second booster used with 12 s left gives 42 s. An unknown
        // id or an empty stock falls through all branches and changes nothing.
        ExtractBoost += BoosterLength;
        used += 1;
    } else if (id == 1 && !shield && profile.Shield > 0) {
        // A shield does not stack: while one is held nothing is spent.
        profile.Shield -= 1;
        shield = true;
        used += 1;
    } else if (id == 2 && profile.WeaponSlower > 0) {
        profile.WeaponSlower -= 1;
        WeaponSlow += BoosterLength;
        used += 1;
    }
}

// Runs on each booster press during a run, even if nothing was spent, so an unlock can be sent
// again while the total rests on a threshold.
void MotorGame::reportBoosterTotal() const {
    const std::int32_t total = Params::profile.GetBoosterUsed();
    for (const auto& [at, id] : BoosterAchievements)
        if (total == at) PlayGamesScript::UnlockAchievement(id, Unlocked);
}

void MotorGame::activateBooster(int id) {
    // The finger that pressed the button must be lifted before blocks react again.
    StartCoroutine("PointerTimeout");
    // Before a run has begun (the guided run included) and after it has ended nothing is spent.
    if (!isRunning()) return;
    spendBooster(id);
    reportBoosterTotal();
    CheckMusic();
}

MusicState MotorGame::musicFor(bool shield, bool extractionBoosted, bool weaponSlowed, GameEvent event) {
    const bool fastEvent = event == GameEvent::WeaponSpeed || event == GameEvent::TimerSpeed;
    // A slowed hazard and a fast event cancel out into the normal tempo.
    const bool slowedTempo = weaponSlowed && !fastEvent;
    const bool speedTempo = fastEvent && !weaponSlowed;
    const bool invincible = event == GameEvent::Invincible;
    if (slowedTempo) {
        const bool rich = extractionBoosted || event == GameEvent::Extraction;
        if (shield) return rich ? MusicState::MuffledRichSlowed : MusicState::MuffledSlowed;
        // The shield is tested first, so only without one does invincibility give the plain
        // muffled variant, whatever the extraction booster does.
        if (invincible) return MusicState::MuffledSlowed;
        return rich ? MusicState::RichSlowed : MusicState::Slowed;
    }
    // A fast event is the current event here, so Invincible cannot be and needs no test.
    if (speedTempo) {
        if (shield) return extractionBoosted ? MusicState::MuffledRichSpeed : MusicState::MuffledSpeed;
        return extractionBoosted ? MusicState::RichSpeed : MusicState::Speed;
    }
    if (shield) return extractionBoosted ? MusicState::MuffledRich : MusicState::Muffled;
    if (invincible) return MusicState::Muffled;
    return extractionBoosted ? MusicState::Rich : MusicState::Neutral;
}

// Has to be called after a change to the shield, a booster's running state or the event, since the
// music is not recomputed otherwise.
void MotorGame::CheckMusic() {
    Sound::PlayMusic(musicFor(shield, IsExtractionBoosted(), IsWeaponSlowed(), currentEvent));
}

}  // namespace holdfast
