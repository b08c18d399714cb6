#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace engine {
class Animator;
}

namespace holdfast {

// One touchable item of a world's block track. It never moves itself: it raises the latches
// isMain, isMoving and isDisappeared, which the area reads and clears once per fixed step.
// Its parent is the instance root that the area moves between the carriers and the parking place.
struct Block : engine::ComponentOf<Block> {
    static constexpr const char* TypeName = "Block";

    bool isMain = false;                   // latch: the carrier has made this the main block
    bool isMoving = false;                 // latch: the block has started to leave
    bool isDisappeared = false;            // latch: the leave animation has ended
    bool pressable = false;                // takes the finger and can be emptied
    float Timer = 0.0f;                    // seconds on the track after Filled before leaving; 0 = never
    std::int32_t Ressource = 0;            // extractions held when full
    std::int32_t currentRessource = 0;     // extractions left, never below 0
    engine::Animator* animator = nullptr;  // the block object's own state machine

    // Keeps the block object's animator.
    void OnCreate() override;
    // A new life: not touched yet, full of extractions.
    void Start() override;
    // Empties the block once its last extraction has been taken.
    void FixedUpdate() override;

    // The block becomes the active block of its carrier (main false for a world's start block).
    void Filled(bool main = true);
    // The pointer ray has first met this pressable block; a first touch starts the run.
    void OnPointerDown();
    // The finger has left the block, or the run has ended.
    void OnPointerUp();
    // One extraction, asked for by the pressed animation.
    void Extract();
    // Counted as emptied, then the leave starts.
    void Empty();
    // Starts the leave, at most once per life.
    void Disappear();
    // The leave animation has ended.
    void Disappeared();
    // Back to a parked, full block: a new life begins.
    void Reset();
    // Clears the pending triggers "Filled", "Empty" and "Reset".
    void ResetTrigger();
    // Time-out routine started by Filled.
    engine::Routine Wait();

    // The flags a snapshot shows, the private ones included.
    nlohmann::json snapshot() const;

    // Read-only views of the per-life flags, for the area and for tests.
    bool leaving() const { return isDisappearing; }
    bool touchedThisLife() const { return touched; }

    // The extraction value of a draw x in 1..100: 4 for 1-5, 3 for 6-20, 2 for 21-40, else 1.
    static int extractFor(int x);

    const engine::OperationTable& operations() const override;
    void remap(const engine::CloneMap& map) override;

private:
    void startLeave();
    engine::Animator& stateMachine() const;

    bool isDisappearing = false;  // the leave has been started in this life
    bool touched = false;         // the touch has been counted in this life
};

}  // namespace holdfast
