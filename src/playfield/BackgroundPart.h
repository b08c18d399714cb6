#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "platform/scene/Component.h"
#include "vocabulary/RoadStateEnum.h"
#include "vocabulary/WaterStateEnum.h"

namespace holdfast {

// One background tile, template or copy: where a road and where water cross its entry and exit
// edges, in its placed orientation. A tile joins the chain only where its entry meets the newest
// tile's exit.
struct BackgroundPart : engine::ComponentOf<BackgroundPart> {
    static constexpr const char* TypeName = "BackgroundPart";
    // Children holding the tile's road and water run on straight past its entry and its exit edge,
    // out of view: shown only where the tile opens or closes the chain, so no strip stops short.
    static constexpr const char* LeadInName = "LeadIn";
    static constexpr const char* LeadOutName = "LeadOut";

    bool isRotated = false;  // placed with the rotated offset
    RoadStateEnum RoadStart = RoadStateEnum::NoRoad;
    WaterStateEnum WaterStart = WaterStateEnum::NoWater;
    RoadStateEnum RoadEnd = RoadStateEnum::NoRoad;
    WaterStateEnum WaterEnd = WaterStateEnum::NoWater;

    // Whether this tile's entry edge continues an exit edge with that road and water.
    bool startsWith(RoadStateEnum road, WaterStateEnum water) const {
        return WaterStart == water && RoadStart == road;
    }
    // Shows the run-on past the entry edge for the chain's first tile, past the exit for its last.
    void showLeads(bool isFirst, bool isLast);
    // The tile's object name, edges by name and local position, as automation shows it.
    nlohmann::json snapshot() const;

    // Edge values by their enumerator names ("NoRoad", "Middle", "Right" …), and back.
    static std::string_view nameOf(RoadStateEnum road);
    static std::string_view nameOf(WaterStateEnum water);
    static std::optional<RoadStateEnum> roadNamed(std::string_view name);
    static std::optional<WaterStateEnum> waterNamed(std::string_view name);
};

}  // namespace holdfast
