#pragma once

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle in screen pixels, origin at the bottom left; min is the lower-left corner.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside; an empty or inverted rectangle contains nothing.
    bool contains(glm::vec2 point) const {
        return max.x > min.x && max.y > min.y && point.x >= min.x && point.x <= max.x && point.y >= min.y &&
               point.y <= max.y;
    }
};

}  // namespace engine
