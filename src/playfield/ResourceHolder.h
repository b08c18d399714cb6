#pragma once

#include "platform/scene/Component.h"

namespace holdfast {

// Sits on each extraction pop-up; its "Go" animation hides the pop-up's image at its end.
struct ResourceHolder : engine::ComponentOf<ResourceHolder> {
    static constexpr const char* TypeName = "ResourceHolder";

    // Deactivates the pop-up's first child, its image.
    void Disappear();

    const engine::OperationTable& operations() const override;
};

}  // namespace holdfast
