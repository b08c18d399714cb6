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
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

Rect RectTransform::screenRect() const {
    const auto placement = UiLayout::of(object());
    return placement ? placement->rect() : Rect{};
}

bool RectTransform::setAnimatedValue(std::string_view property, float value) {
    return AnimatedField::setChannel(property, "anchoredPosition", anchoredPosition, value) ||
           AnimatedField::setChannel(property, "sizeDelta", sizeDelta, value) ||
           AnimatedField::setChannel(property, "anchorMin", anchorMin, value) ||
           AnimatedField::setChannel(property, "anchorMax", anchorMax, value) ||
           AnimatedField::setChannel(property, "pivot", pivot, value);
}

}  // namespace engine
