#pragma once

#include "platform/scene/Component.h"

namespace holdfast {

struct Block;

// Connects a carrier's animations (and the background mover's) to the track: its clips call these
// operations at their key moments so the area learns when a block arrived, went, or the carrier is free.
struct Carrier : engine::ComponentOf<Carrier> {
    static constexpr const char* TypeName = "Carrier";

    bool isReset = false;  // the "Reset" animation has ended; the carrier may take a new block

    // End of "Main": the carried block becomes the main block.
    void Filled();
    // End of "Disappear": the carried block has gone.
    void Disappeared();
    // End of "Reset": the carrier is free again.
    void Reset();
    // End of the background mover's "Move": the chain goes back to the shown world's area.
    void BackgroundMoved();

    // The block of the carried instance root, or null when the carrier holds none.
    Block* carriedBlock() const;

    const engine::OperationTable& operations() const override;
};

}  // namespace holdfast
