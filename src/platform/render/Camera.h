#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/input/Ray.h"
#include "platform/scene/Component.h"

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

private:
    // The view, the projection and (once asked) the inverse of both, which a ray is cast from, kept
    // for as long as the figures they were made from stay the same to the bit: pointer rays and
    // screen points are asked for several times a frame, for the bot and the hints, of a camera
    // that mostly stands still.
    struct Eye {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec2 screenSize{0.0f};
        float fieldOfView = 0.0f;
        float nearClip = 0.0f;
        float farClip = 0.0f;
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::mat4 inverse{1.0f};
        bool inverseKnown = false;
        bool known = false;
    };
    const Eye& eye(glm::vec2 screenSize) const;
    const glm::mat4& unprojection(glm::vec2 screenSize) const;
    mutable Eye eye_;
};

}  // namespace engine
