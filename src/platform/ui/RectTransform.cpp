/*
 * Sets common anchor layouts, gets the resulting screen rectangle from UiLayout and lends
 * animation the vector fields.
 */
#include "platform/ui/RectTransform.h"

#include "platform/anim/AnimatedField.h"
#include "platform/ui/UiLayout.h"

namespace engine {

void RectTransform::fillParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // With the pivot on the anchor, anchor (1,1) and position (-10,-10) put the object's top right
    // corner 10 units inside the parent's.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

Rect RectTransform::screenRect() const {
    const auto placement = UiLayout::of(object());
    // Worked out afresh from the canvas down on each call.
    return placement ? placement->rect() : Rect{};
}

float* RectTransform::animatedField(std::string_view property) {
    for (const auto& [name, field] :
         {std::pair<std::string_view, glm::vec2*>{"anchoredPosition", &anchoredPosition},
          {"sizeDelta", &sizeDelta},
          {"anchorMin", &anchorMin},
          {"anchorMax", &anchorMax},
          {"pivot", &pivot}})
        if (float* channel = AnimatedField::channel(property, name, *field)) return channel;
    return nullptr;
}

}  // namespace engine
