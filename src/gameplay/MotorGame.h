#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "base/Duration.h"
#include "platform/input/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "vocabulary/GameEvent.h"
#include "vocabulary/MusicState.h"

namespace engine {
class Camera;
class Input;
class SceneObject;
}  // namespace engine

namespace holdfast {

struct BackgroundGenerator;
struct Block;
struct Menu;

// The run controller: owns the state of a run (clock, score, resources, timed event, boosters,
// shield, time counters), moves it through start, game over and revive, reads the finger and
// drives the repeating calls and routines of a run. One instance, reached through Instance.
struct MotorGame : engine::ComponentOf<MotorGame> {
    static constexpr const char* TypeName = "MotorGame";

    static MotorGame* Instance;                        // the single instance, set when the scene starts
    engine::Camera* Cam = nullptr;                     // casts the finger into the playfield
    std::vector<std::string> resources;                // pop-up picture per extraction of 1..4 units
    std::vector<engine::SceneObject*> resourceHolder;  // the four extraction pop-ups, used in turn
    std::int32_t swapCounter = 0;                      // turn counter of the pop-up pool
    engine::RaycastHit hit;                            // nearest object met by the last finger ray
    bool hasHit = false;                               // the finger holds lastBlockHit
    bool pointerOn = false;                            // the finger is down, as sampled in the fixed step
    bool weaponTimeout = false;                        // hazard touches ignored: grace after the shield broke
    bool pointerTimeout = false;                       // finger input suspended: no ray casts, no presses
    engine::WeakRef<Block> lastBlockHit;               // the block held, or the last one held
    Duration Timer;                                    // clock: time left; the run ends at exactly zero
    std::vector<Duration> TimerMax;                    // full clock per world, by ThemeEnum
    bool started = false;                              // a run is under way
    bool stopped = false;                              // the last run has ended
    bool checkPosition = false;                        // cast the finger ray in the coming frames
    bool pressCovered = false;                         // this press met a modal panel: it presses nothing
    BackgroundGenerator* Background = nullptr;         // the background chain, for the theme areas
    GameEvent currentEvent = GameEvent::None;          // the running timed event
    Duration _EventTimer;                              // time left of the running event
    std::int32_t eventCooldown = 25;                   // score points from one event to the next
    Duration ExtractBoost;                             // time left of the extraction booster
    Duration WeaponSlow;                               // time left of the hazard-slowing booster
    bool shield = false;                               // absorbs one hazard touch
    std::int32_t ResourceCollected = 0;                // resource units collected in this run
    std::int64_t score = 0;                            // one point per block step
    bool canRetry = false;                             // the run may still be revived
    Duration timeInGame;                               // time spent in the run
    Duration timeOnBlock;                              // time spent holding blocks in this run
    float WeaponCurrentSpeed = 0.75f;                  // base speed factor of the hazard

    MotorGame();

    // Registers the "run" snapshot section.
    void OnCreate() override;
    // Scene start: becomes Instance and shows a full clock before the first run.
    void Start() override;
    // Samples the finger, ends the run on an empty clock, releases a lifted block.
    void FixedUpdate() override;
    // While the finger is down: casts it into the playfield, presses blocks, meets the hazard.
    void Update() override;

    // Lifecycle.
    // A run is under way and has not ended: only then can the hazard or the clock end it.
    bool isRunning() const { return started && !stopped; }
    void GameStart();
    void Reset();
    void GameOver();
    void Retry();
    void TimeInGameCounter();
    void TimeOnBlockCounter();
    // Records the finished run in the profile and reports its score.
    void UpdateStats();

    // Clock and extraction.
    void ClockTicking();
    // One extraction of 1..4 units from the held block: scaled, shown in a pop-up, counted.
    void Extract(int extract, Block& b);
    bool IsExtractionBoosted() const;
    bool IsWeaponSlowed() const;

    // Pace: one block step, the timed event, boosters and the music that follows them.
    void Event();
    void activateBooster(int id);
    void CheckMusic();
    // The music variant for a state of play.
    static MusicState musicFor(bool shield, bool extractionBoosted, bool weaponSlowed, GameEvent event);

    // Routines, started by name.
    engine::Routine EventTimer();
    engine::Routine WeaponTimeout();
    engine::Routine PointerTimeout();

    // The "run" section of the automation snapshot.
    nlohmann::json snapshot() const;
    // Back to the values at program start (test fixtures).
    static void resetStatics();

    const engine::OperationTable& operations() const override;

private:
    static Menu& menu();
    int world() const;
    Duration fullClock() const;
    engine::Input& input() const;
    void sendDisplay(float clockFill) const;
    void samplePointer();
    bool isPressCovered();
    void releaseHeldBlock();
    void touchHazard();
    void die();
    void pressBlock();
    void meetNothing();
    void tickBooster(Duration& left);
    void showEvent() const;
    void spendBooster(int id);
    void reportBoosterTotal() const;
    const std::string& pictureFor(int extract) const;
    std::string nameOf(const engine::SceneObject* object) const;
    std::string nameOf(const engine::Component* component) const;
};

}  // namespace holdfast
