#pragma once

#include "platform/scene/Component.h"

namespace engine {

// A widget the renderer draws. Raycast targets take the pointer's presses (whatever their colour or
// fill: a transparent image still blocks); a disabled graphic is neither drawn nor hit.
class Graphic : public Component {
public:
    bool raycastTarget = true;
};

}  // namespace engine
