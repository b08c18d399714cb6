#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace engine {

// The root of a screen-space UI tree. Its content is authored in canvas units on a portrait
// reference of 1080 × 1920; the canvas scales by the smaller of the two screen/reference ratios so
// the whole reference area always fits, and grows along the other axis to cover the whole screen
// (edge-anchored widgets stay on the real edges of taller or wider screens).
class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr const char* TypeName = "Canvas";
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;

    // Canvases draw in ascending order (scene order among equals); the last drawn is on top.
    int sortOrder = 0;

    bool isCanvas() const override { return true; }

    // Screen pixels per canvas unit for a screen of that size (1 for an empty screen).
    static float scaleFactor(glm::vec2 screen);
    // The screen in pixels: from the scene's input service, or the reference size without one.
    glm::vec2 screenSize() const;
    // The canvas in canvas units: at least the reference size on both axes.
    glm::vec2 size() const;

    // The canvas an object belongs to: the nearest one on itself or an ancestor, or null.
    static Canvas* of(const SceneObject& object);
};

}  // namespace engine
