#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Scene;
}

namespace holdfast {

// Where the interface is drawn, for checks of a window's pictures: the snapshot section "screen" holds
// "size" ([width, height] in pixels) and "rects": every named UI object shown now (active in the
// hierarchy; the first of a name in draw order) → [left, bottom, right, top] in screen pixels from the
// bottom left; "points": every registered automation target that is on screen now ("block",
// "start-block" …) → [x, y], so that a driver outside the game can touch what a script aims at.
class ScreenLayout {
public:
    static constexpr const char* Section = "screen";

    static nlohmann::json of(const engine::Scene& scene);
};

}  // namespace holdfast
