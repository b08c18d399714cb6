#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

// Where a UI object sits inside its parent's rectangle, in canvas units.
// The anchors are fractions of the parent's rectangle (0,0 its lower-left corner, 1,1 its upper right);
// the object's size is the span between its two anchors plus sizeDelta; the pivot is a fraction of the
// object's own rectangle and sits at the point between the anchors the pivot names, moved by
// anchoredPosition. The object's local scale (x, y) then scales it, and everything under it, about the
// pivot. Rotation is ignored: UI rectangles stay axis-aligned. An object under a canvas without a
// RectTransform fills its parent.
class RectTransform : public ComponentOf<RectTransform> {
public:
    static constexpr const char* TypeName = "RectTransform";

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Anchors on the parent's corners, no margins: the object covers its parent exactly.
    void fillParent();
    // Fixed size at one anchor point of the parent (pivot at the same fraction), offset by position.
    void place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // The rectangle on screen in pixels (origin bottom-left); empty when no canvas holds the object.
    Rect screenRect() const;

    // Animated: anchoredPosition, sizeDelta, anchorMin, anchorMax, pivot (each ".x" / ".y").
    float* animatedField(std::string_view property) override;
};

}  // namespace engine
