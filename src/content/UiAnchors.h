#pragma once

#include <glm/vec2.hpp>

namespace holdfast::uianchor {

// Anchor and pivot points of a rect, as fractions of its parent: the screen builders share them.
inline const glm::vec2 TopLeft{0.0f, 1.0f};
inline const glm::vec2 Top{0.5f, 1.0f};
inline const glm::vec2 TopRight{1.0f, 1.0f};
inline const glm::vec2 Left{0.0f, 0.5f};
inline const glm::vec2 Middle{0.5f, 0.5f};
inline const glm::vec2 Right{1.0f, 0.5f};
inline const glm::vec2 BottomLeft{0.0f, 0.0f};
inline const glm::vec2 Bottom{0.5f, 0.0f};
inline const glm::vec2 BottomRight{1.0f, 0.0f};

}  // namespace holdfast::uianchor
