#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Scene;
class SceneObject;
class Selectable;

// Finds what the pointer touches on the UI. Only active, enabled raycast-target graphics count;
// the topmost is the one drawn last. An active modal panel (ModalPanel) counts as covering the whole
// screen. The playfield's ray cast never sees the UI; it asks ModalPanel whether it is covered.
class UiRaycaster {
public:
    // The object of the topmost raycast target under a screen point, or null.
    static SceneObject* topmostAt(const Scene& scene, glm::vec2 screenPoint);
    // The widget a press on that object goes to: the nearest active selectable on it or above it
    // within its canvas, or null when the object only blocks.
    static Selectable* selectableFor(const SceneObject& hit);
    // Both steps: the widget a press at that point goes to, or null.
    static Selectable* selectableAt(const Scene& scene, glm::vec2 screenPoint);
};

}  // namespace engine
