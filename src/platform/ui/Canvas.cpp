/*
 * Measures the canvas by dividing the screen size by a single scale: 1440 × 3200 gives min(1.333,
 * 1.667), hence 1080 × 2400 units.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

namespace engine {

float Canvas::scaleFactor(glm::vec2 screen) {
    const float scale = std::min(screen.x / ReferenceWidth, screen.y / ReferenceHeight);
    // An empty screen would give 0, and size() divides by this result.
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

glm::vec2 Canvas::screenSize() const {
    const Input* input = scene().services().input;
    return input ? input->screenSize() : glm::vec2(ReferenceWidth, ReferenceHeight);
}

glm::vec2 Canvas::size() const {
    const glm::vec2 screen = screenSize();
    return screen / scaleFactor(screen);
}

Canvas* Canvas::of(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

}  // namespace engine
