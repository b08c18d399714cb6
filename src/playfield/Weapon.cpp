#include "playfield/Weapon.h"

#include "audio/Sound.h"
#include "platform/Fault.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"

namespace holdfast {

void Weapon::PlaySound() {
    if (SweepSounds.empty()) throw engine::Fault("hazard '" + object().name + "' has no sweep sounds");
    engine::Random random;  // a fresh generator for every sweep
    const int i = random.Next(static_cast<int>(SweepSounds.size()));
    Sound::PlaySound1(SweepSounds[static_cast<std::size_t>(i)]);
}

const engine::OperationTable& Weapon::operations() const {
    static const engine::OperationTable table =
        engine::OperationsOf<Weapon>().op("PlaySound", &Weapon::PlaySound);
    return table;
}

}  // namespace holdfast
