#pragma once

#include "core/RoadStateEnum.h"
#include "core/WaterStateEnum.h"
#include "platform/Component.h"

namespace holdfast {

// One background tile, template or copy: where a road and where water cross its entry and exit
// edges, in its placed orientation. A tile joins the chain only where its entry meets the newest
// tile's exit.
struct BackgroundPart : engine::ComponentOf<BackgroundPart> {
    static constexpr const char* TypeName = "BackgroundPart";

    bool isRotated = false;  // placed with the rotated offset
    RoadStateEnum RoadStart = RoadStateEnum::NoRoad;
    WaterStateEnum WaterStart = WaterStateEnum::NoWater;
    RoadStateEnum RoadEnd = RoadStateEnum::NoRoad;
    WaterStateEnum WaterEnd = WaterStateEnum::NoWater;
};

}  // namespace holdfast
