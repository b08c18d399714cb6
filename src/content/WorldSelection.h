#pragma once

#include "platform/Component.h"

namespace holdfast {

// Shows the profile's current world when the scene starts, until the menu's theme carousel does it
// itself: every other area is made inactive, the world's area is selected (owned or not), and the
// sunlight and colour grading take the world's settings. It starts after the menu, the run
// controller and the background chain, so the profile is loaded and every static it reaches is
// set; an area the menu has already selected is left as it is.
struct WorldSelection : engine::ComponentOf<WorldSelection> {
    static constexpr const char* TypeName = "WorldSelection";

    void Start() override;
};

}  // namespace holdfast
