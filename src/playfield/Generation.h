#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/render/PostProcessProfile.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/system/Random.h"
#include "vocabulary/ThemeEnum.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace holdfast {

struct Block;

// A world's theme area: keeps two blocks in play on two carriers during a run, draws new blocks
// from a pool made when the world is selected, starts the run on the first touch of the start
// block, launches and paces the hazard, freezes the track at game over and restores the start.
// Only the area of the world on show is active.
struct Generation : engine::ComponentOf<Generation> {
    static constexpr const char* TypeName = "Generation";

    ThemeEnum Theme = ThemeEnum::Valley;
    std::int32_t Price = 0;                           // coins to unlock the world
    float Multiplier = 1.0f;                          // coin value of the world's resources
    glm::vec4 lightColor{1.0f};                       // directional light colour while shown
    glm::quat lightRotation{1.0f, 0.0f, 0.0f, 0.0f};  // directional light rotation while shown
    std::shared_ptr<const engine::PostProcessProfile> POSTFX_profile;  // colour grading while shown
    bool isCurrentArea = false;                      // selected while owned: a run may start here
    bool isWeaponLaunched = false;                   // the hazard is launched (or pending) in this run
    bool isStarted = false;                          // a run is going on this area
    bool paused = false;                             // the run has ended and the track is frozen
    static std::int32_t nbPos;                       // number of lanes, shared by every area: 7
    static Generation* Instance;                     // the area created last
    engine::SceneObject* StartBlockGO = nullptr;     // instance root of the start block
    Block* StartBlock = nullptr;                     // found among StartBlockGO's children on selection
    std::vector<engine::SceneObject*> Blocks;        // the world's block templates
    engine::Animator* Weapon = nullptr;              // the sweeping hazard's state machine
    engine::SceneObject* backgroundMover = nullptr;  // moves the background chain one step
    engine::SceneObject* Carrier1 = nullptr;
    engine::SceneObject* Carrier2 = nullptr;
    engine::SceneObject* BackupBlocks = nullptr;  // parking place of pooled blocks
    std::int32_t blockCount = 0;                  // block steps since the last reset
    engine::Random rand;                          // the area's own generator
    engine::WeakRef<Block> currentBlock;          // the block the player is emptying
    engine::WeakRef<Block> nextBlock;             // the block last placed on the free carrier
    std::array<std::vector<engine::SceneObject*>, 2> BlockInstances;  // pool: 0 feeds Carrier1, 1 Carrier2
    bool isSecondary = false;                                         // which pool list the next draw uses
    bool onGameOverMain = false;       // after game over: finish one pending main step
    bool onGameOverDisappear = false;  // after game over: finish one pending recycle

    // Marks the hazard as not launched, records this area as Instance and sizes the pool lists.
    void OnCreate() override;
    // The step machine: start, pace, freeze and advance the track.
    void FixedUpdate() override;

    // Prepares the next block on the free carrier.
    void PlaceNext();
    // Waits for the carrier's "Reset" to end, then puts a drawn block on it at a random lane.
    engine::Routine WaitForReset(engine::SceneObject* Carrier);
    // One drawn instance root of the pool list the next placement uses.
    engine::SceneObject* GetBlock();
    // A random lane offset: one of nbPos values 25 apart, centred on 0.
    int PosGenX();
    // One block step: the current block has started to leave.
    void MoveBlocks();
    // Starts the hazard's sweep.
    void LaunchWeapon();
    // The current block has gone: park it and make the waiting block current.
    void SwapBlocks();
    // Parks a block: the start block goes home under the area, others under BackupBlocks.
    void ResetBlock(Block* block);
    // Freezes the hazard and arms the finishing of a block step under way.
    void GameOver();
    // Back to the start position after a finished run.
    engine::Routine Reset();

    // The world is shown; hasTheme tells whether the player owns it.
    void OnThemeSelect(bool hasTheme);
    // The world is about to be hidden: the pool is destroyed and the start block goes home.
    void OnThemeDeselect();
    // Moves the background chain one stretch; every second block step extends it.
    void MoveBackground();

    // The area section of the automation snapshot.
    nlohmann::json snapshot() const;
    // The hazard's playback speed factor for the run's current pace.
    static float weaponSpeedFactor(float weaponCurrentSpeed, bool weaponSlowed, bool weaponSpeedEvent);
    // Back to the values at program start (test fixtures).
    static void resetStatics();

    const engine::OperationTable& operations() const override;

private:
    void runStep();
    void startOrResume();
    void parkStartBlock();
    void parkPoolBlock(Block& block);
    void fillStartBlockOnCarrier1();
    engine::SceneObject& carrierOf(const Block& block) const;
    void buildPool();
    void destroyPool();
    void settleBackground();
};

}  // namespace holdfast
