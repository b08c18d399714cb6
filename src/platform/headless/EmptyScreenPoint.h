#pragma once

#include <glm/vec2.hpp>
#include <optional>

namespace engine {

class Scene;

// The automation target "nothing": a screen point whose playfield ray meets no collider.
class EmptyScreenPoint {
public:
    // Cells across and down the screen whose centres are tried, top row first.
    static constexpr int Columns = 9;
    static constexpr int Rows = 16;

    // A point clear of colliders and, if one exists, of UI that takes the pointer as well;
    // none when every tried point meets a collider. The first active camera casts the rays.
    static std::optional<glm::vec2> find(const Scene& scene);
};

}  // namespace engine
