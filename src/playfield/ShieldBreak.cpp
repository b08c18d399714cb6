/*
 * Plays the "metal" sound through an operation registered by name, in a table built once on first
 * use.
 */
#include "playfield/ShieldBreak.h"

#include "audio/Sound.h"

namespace holdfast {

void ShieldBreak::PlaySound() {
    Sound::PlaySound1(std::string("metal"));
}

const engine::OperationTable& ShieldBreak::operations() const {
    static const engine::OperationTable table =
        engine::OperationsOf<ShieldBreak>().op("PlaySound", &ShieldBreak::PlaySound);
    return table;
}

}  // namespace holdfast
