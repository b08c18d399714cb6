#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/Component.h"
#include "platform/Ray.h"

namespace engine {

// A perspective camera. It looks along its object's local -Z with +Y up; screen points are pixels
// with the origin at the bottom left.
class Camera : public ComponentOf<Camera> {
public:
    static constexpr const char* TypeName = "Camera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    // Moves the picture, not the eye: a shake of the view in its own right and up (world units)
    // that rays and screen points never see.
    glm::vec2 jolt{0.0f};

    glm::mat4 viewMatrix() const;
    // The view as drawn: viewMatrix moved by the jolt.
    glm::mat4 drawnViewMatrix() const;
    glm::mat4 projectionMatrix(glm::vec2 screenSize) const;
    // The ray from the eye through a screen point.
    Ray ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const;
    // Where a world point lands on screen (pixels, bottom-left origin); z is the distance along the view.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
};

}  // namespace engine
