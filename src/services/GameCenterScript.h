#pragma once

#include "platform/scene/Component.h"

namespace holdfast {

// The second platform's game-service component: kept in the scene, with no fields and no behaviour.
struct GameCenterScript : engine::ComponentOf<GameCenterScript> {
    static constexpr const char* TypeName = "GameCenterScript";
};

}  // namespace holdfast
