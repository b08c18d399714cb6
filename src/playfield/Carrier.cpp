/*
 * Passes the key moments of animations on to the block track. Two events go to the block two
 * levels below the carrier, one marks the carrier as free for Generation::WaitForReset, and the
 * last sends the background chain from the mover back to the area of the current world.
 */
#include "playfield/Carrier.h"

#include "persistence/Params.h"
#include "platform/scene/Fault.h"
#include "platform/scene/SceneObject.h"
#include "playfield/Block.h"
#include "playfield/Generation.h"
#include "ui/WorldCarousel.h"

namespace holdfast {

// The block sits on the first child of the instance root. An empty carrier or an empty root gives
// null, and Filled and Disappeared then do nothing.
Block* Carrier::carriedBlock() const {
    const engine::SceneObject& carrier = object();
    if (carrier.childCount() == 0) return nullptr;
    const engine::SceneObject& root = carrier.GetChild(0);
    if (root.childCount() == 0) return nullptr;
    return &root.GetChild(0).RequireComponent<Block>();
}

void Carrier::Filled() {
    if (Block* block = carriedBlock()) block->Filled(true);
}

void Carrier::Disappeared() {
    if (Block* block = carriedBlock()) block->Disappeared();
}

void Carrier::Reset() {
    isReset = true;
}

void Carrier::BackgroundMoved() {
    const std::int32_t world = Params::profile.currentTheme();
    Generation* area = WorldCarousel::areaOf(world);
    if (!area) throw engine::Fault("no area for world " + std::to_string(world) + " in the menu");
    engine::SceneObject& mover = object();
    // The chain may have been taken back already by a world change or a reset; then only the mover
    // goes home.
    if (mover.childCount() > 0) mover.GetChild(0).SetParent(&area->object(), true);
    // Comes after the chain has left, because moving the mover first would carry its child back
    // with it.
    mover.setPosition(glm::vec3(0.0f));
}

const engine::OperationTable& Carrier::operations() const {
    static const engine::OperationTable table = engine::OperationsOf<Carrier>()
                                                    .op("Filled", &Carrier::Filled)
                                                    .op("Disappeared", &Carrier::Disappeared)
                                                    .op("Reset", &Carrier::Reset)
                                                    .op("BackgroundMoved", &Carrier::BackgroundMoved);
    return table;
}

}  // namespace holdfast
