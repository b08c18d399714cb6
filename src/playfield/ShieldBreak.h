#pragma once

#include "platform/scene/Component.h"

namespace holdfast {

// The shield-break effect: its animation asks for the breaking sound.
struct ShieldBreak : engine::ComponentOf<ShieldBreak> {
    static constexpr const char* TypeName = "ShieldBreak";

    // Plays "metal" once on the first effect channel.
    void PlaySound();

    const engine::OperationTable& operations() const override;
};

}  // namespace holdfast
