/*
 * Takes a run from start through game over and revive, and books its results in the profile per
 * world. GameStart zeroes the run's state and starts the repeating calls that move the clock and
 * the time counter. GameOver cancels them, lets go of a held block and tells the menu. Retry
 * starts them again without calling Reset, so score, resources and boosters carry over. The calls
 * and routines are started and stopped by name, and operations() ties those names to methods.
 */
#include "gameplay/MotorGame.h"

#include <nlohmann/json.hpp>

#include "audio/Sound.h"
#include "persistence/Params.h"
#include "platform/automation/Automation.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "playfield/Block.h"
#include "services/PlayGamesScript.h"
#include "ui/Menu.h"

namespace holdfast {

// Null until Start has run, and again after resetStatics.
MotorGame* MotorGame::Instance = nullptr;

namespace {

// Repeating calls of a run: first call after the delay, then every period (seconds of game time).
constexpr float CounterDelay = 0.5f;
constexpr float CounterPeriod = 0.05f;
constexpr float ClockDelay = 0.5f;
// A revived run gets twice the grace of a new one before its first tick.
constexpr float ClockDelayAfterRetry = 1.0f;
// Matches the 100 ms that ClockTicking normally moves the clock, so a full clock of 10 s lasts 100
// ticks when no block is held.
constexpr float ClockPeriod = 0.1f;
constexpr float StartingWeaponSpeed = 0.75f;
// Must stay equal to CounterPeriod: 20 calls a second at 50 ms each add up to one counted second.
constexpr Duration CounterStep = Duration::fromMilliseconds(50);

}  // namespace

// Indexed by world number: world 0 gets 10 s, world 1 gets 7 s and the other three 5 s. A world
// without an entry makes fullClock throw std::out_of_range.
MotorGame::MotorGame()
    : TimerMax{Duration::fromSeconds(10), Duration::fromSeconds(7), Duration::fromSeconds(5),
               Duration::fromSeconds(5), Duration::fromSeconds(5)} {}

void MotorGame::OnCreate() {
    if (engine::Automation* automation = scene().services().automation)
        automation->snapshot.add(
            "run", [this] { return snapshot(); }, lifetime());
}

void MotorGame::Start() {
    Instance = this;
    Timer = fullClock();
}

int MotorGame::world() const {
    return Params::profile.currentTheme();
}

Duration MotorGame::fullClock() const {
    return TimerMax.at(static_cast<std::size_t>(world()));
}

Menu& MotorGame::menu() {
    if (Menu::Instance == nullptr) throw engine::Fault("no menu");
    return *Menu::Instance;
}

void MotorGame::GameStart() {
    const auto t = static_cast<std::size_t>(world());
    // Counted at the start and not in Retry, so a revived run still counts as one game.
    Params::profile.NumberOfGames().at(t) += 1;
    // The time counters are zeroed here because Reset leaves them alone.
    timeInGame = Duration::zero();
    timeOnBlock = Duration::zero();
    menu().UpdateGameUI(0, 0, 1.0f, Duration::zero(), Duration::zero(), false);
    menu().Event("", Duration::zero());
    // Refills the clock, which the last run may have left at zero. FixedUpdate would otherwise end
    // the new run on its next step, as started is set right after.
    Reset();
    started = true;
    stopped = false;
    menu().OnGameStart();
    engine::SceneObject* hint = menu().FingerTutorial.at(t);
    if (hint == nullptr) throw engine::Fault("no finger hint for world " + std::to_string(t));
    hint->SetActive(false);
    // During the first run the tutorial starts the clock at its second step.
    if (!Params::profile.first) InvokeRepeating("ClockTicking", ClockDelay, ClockPeriod);
    InvokeRepeating("TimeInGameCounter", CounterDelay, CounterPeriod);
    CheckMusic();
}

void MotorGame::Reset() {
    pointerTimeout = false;
    swapCounter = 0;
    ExtractBoost = Duration::zero();
    WeaponSlow = Duration::zero();
    ResourceCollected = 0;
    score = 0;
    shield = false;
    WeaponCurrentSpeed = StartingWeaponSpeed;
    Timer = fullClock();
    currentEvent = GameEvent::None;
}

// Also reached from FixedUpdate when the clock is empty and from die() when the hazard is touched.
void MotorGame::GameOver() {
    // From here samplePointer treats the finger as lifted, until Retry, Reset or the end of a
    // PointerTimeout routine clears the flag.
    pointerTimeout = true;
    Sound::StopMusic();
    Sound::PlaySound1(std::string("loose"));
    // The event and its time are kept so that a revive resumes it.
    StopCoroutine("EventTimer");
    CancelInvoke("TimeInGameCounter");
    CancelInvoke("TimeOnBlockCounter");
    // samplePointer releases nothing while pointerTimeout is set, so a block still held has to be
    // let go here.
    if (hasHit) {
        releaseHeldBlock();
        hasHit = false;
    }
    CancelInvoke("ClockTicking");
    for (engine::SceneObject* popup : resourceHolder) {
        if (popup == nullptr) throw engine::Fault("an extraction pop-up is missing");
        popup->GetChild(0).SetActive(false);
    }
    menu().OnGameEnd(static_cast<std::int32_t>(score), ResourceCollected);
    // The flags change only after OnGameEnd returns, so a run that ends while running still
    // reports isRunning() to the menu during that call.
    started = false;
    stopped = true;
}

void MotorGame::Retry() {
    pointerTimeout = false;
    started = true;
    stopped = false;
    // Needed before the next fixed step when the run ended on an empty clock, since zero would end
    // it again.
    Timer = fullClock();
    InvokeRepeating("TimeInGameCounter", CounterDelay, CounterPeriod);
    InvokeRepeating("ClockTicking", ClockDelayAfterRetry, ClockPeriod);
    // Re-selects the music stopped at game over and resumes a kept event.
    StartCoroutine("EventTimer");
    canRetry = false;
}

void MotorGame::TimeInGameCounter() {
    timeInGame += CounterStep;
}

void MotorGame::TimeOnBlockCounter() {
    timeOnBlock += CounterStep;
}

void MotorGame::UpdateStats() {
    const auto t = static_cast<std::size_t>(world());
    Profile& profile = Params::profile;
    // Each call adds the whole run to the totals, so calling it twice for one run would count that
    // run twice.
    profile.ResourceExtracted().at(t) += static_cast<std::uint32_t>(ResourceCollected);
    profile.TimeInGame().at(t) += static_cast<std::uint64_t>(timeInGame.wholeSeconds());
    profile.TimeOnBlock().at(t) += static_cast<std::uint64_t>(timeOnBlock.wholeSeconds());
    PlayGamesScript::AddScoreToLeaderboard(menu().GetLeaderboardId(), score);
}

void MotorGame::resetStatics() {
    Instance = nullptr;
}

const engine::OperationTable& MotorGame::operations() const {
    // Built once, on the first call. The names are plain strings the compiler cannot check against
    // InvokeRepeating, CancelInvoke or StartCoroutine, so renaming an entry means changing those
    // calls too.
    static const engine::OperationTable table = engine::OperationsOf<MotorGame>()
                                                    .op("GameStart", &MotorGame::GameStart)
                                                    .op("Reset", &MotorGame::Reset)
                                                    .op("GameOver", &MotorGame::GameOver)
                                                    .op("Retry", &MotorGame::Retry)
                                                    .op("TimeInGameCounter", &MotorGame::TimeInGameCounter)
                                                    .op("TimeOnBlockCounter", &MotorGame::TimeOnBlockCounter)
                                                    .op("UpdateStats", &MotorGame::UpdateStats)
                                                    .op("ClockTicking", &MotorGame::ClockTicking)
                                                    .op("Event", &MotorGame::Event)
                                                    .op("activateBooster", &MotorGame::activateBooster)
                                                    .op("CheckMusic", &MotorGame::CheckMusic)
                                                    .routine("EventTimer", &MotorGame::EventTimer)
                                                    .routine("WeaponTimeout", &MotorGame::WeaponTimeout)
                                                    .routine("PointerTimeout", &MotorGame::PointerTimeout);
    return table;
}

}  // namespace holdfast
