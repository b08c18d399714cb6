#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "platform/ui/Rect.h"

namespace engine {

class Canvas;
class Scene;
class SceneObject;

// Lays UI objects out on screen and walks the canvases in the order they are drawn.
class UiLayout {
public:
    // An object's rectangle on screen with the scale it is drawn at.
    struct Placement {
        glm::vec2 origin{0.0f};     // screen point of the object's (0,0) corner
        glm::vec2 extent{0.0f};     // from that corner to the (1,1) corner; negative on a mirrored axis
        glm::vec2 unitScale{1.0f};  // screen pixels per canvas unit, with every scale on the way
        Rect rect() const;
    };

    // The canvas's own object covers the whole screen.
    static Placement ofCanvas(const Canvas& canvas);
    // An object inside its parent's placement, by its RectTransform (or filling the parent without one).
    static Placement within(const SceneObject& object, const Placement& parent);
    // The placement of an object under a canvas, or nothing when no canvas holds it.
    static std::optional<Placement> of(const SceneObject& object);
    // Moves an object so that its pivot lies on a screen point (pixels, bottom left), through its
    // RectTransform within its parent's placement; without either, its position becomes the point.
    static void placeAtScreenPoint(SceneObject& object, glm::vec2 point);
    // The same with the parent's placement already known (of(*object.parent())), for many objects
    // placed in one parent.
    static void placeAtScreenPoint(SceneObject& object, glm::vec2 point,
                                   const std::optional<Placement>& parent);

    // Live canvases (not templates, not destroyed) by ascending sort order, scene order among equals;
    // inactive or disabled ones only when asked.
    static std::vector<Canvas*> canvasesInDrawOrder(const Scene& scene, bool includeInactive);

    using Visitor = std::function<void(SceneObject& object, const Placement& placement)>;
    // Visits every object of every canvas in draw order: a parent before its children, children in
    // order, so later visits lie on top. An object carrying its own canvas starts a separate tree.
    // Inactive objects and everything under them are skipped unless asked for.
    static void visitInDrawOrder(const Scene& scene, bool includeInactive, const Visitor& visitor);

private:
    static void visitTree(SceneObject& object, const Placement& placement, bool includeInactive,
                          const Visitor& visitor);
};

}  // namespace engine
