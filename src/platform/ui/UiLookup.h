#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace engine {

class Scene;
class SceneObject;

// UI objects by name, for automation targets and `click NAME`.
class UiLookup {
public:
    // The first object of that name in any canvas (draw order), active or not; null if none.
    static SceneObject* find(const Scene& scene, std::string_view name);
    // The centre of the named object's rectangle on screen; nothing when no canvas holds an object of
    // that name or it is not active in the hierarchy (a press there would not reach it).
    static std::optional<glm::vec2> screenPointOf(const Scene& scene, std::string_view name);
};

}  // namespace engine
