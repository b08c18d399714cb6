#pragma once

#include <memory>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/Component.h"

namespace holdfast {

// The sweeping hazard's sound: its sweep animation asks for one of the sweep sounds.
struct Weapon : engine::ComponentOf<Weapon> {
    static constexpr const char* TypeName = "Weapon";

    std::vector<std::shared_ptr<const engine::AudioClip>> SweepSounds;

    // Plays one sweep sound, chosen uniformly, on the first effect channel; none to choose is a fault.
    void PlaySound();

    const engine::OperationTable& operations() const override;
};

}  // namespace holdfast
