/*
 * Turns a camera's settings and its object's placement into matrices, and converts between screen
 * pixels and world space. Both conversions go through eye(), which keeps the last view and
 * projection in the mutable eye_ and rebuilds them when an input changes; unprojection() adds the
 * inverse the first time a ray needs it. The jolt enters drawnViewMatrix() alone and stays out of
 * the cache.
 */
#include "platform/render/Camera.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.h"

namespace engine {

glm::mat4 Camera::drawnViewMatrix() const {
    // Applied after the view, so the shift runs along the camera's own axes; a jolt of +1 in x
    // slides the world one unit left.
    return glm::translate(glm::mat4(1.0f), glm::vec3(-jolt, 0.0f)) * viewMatrix();
}

glm::mat4 Camera::viewMatrix() const {
    const SceneObject& o = object();
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
    return glm::inverse(placement);
}

glm::mat4 Camera::projectionMatrix(glm::vec2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

namespace {

template <class T>
bool sameCameraBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

const Camera::Eye& Camera::eye(glm::vec2 screenSize) const {
    const SceneObject& o = object();
    const glm::vec3 position = o.position();
    const glm::quat rotation = o.rotation();
    Eye& e = eye_;
    // Comparing bits lets an unchanged NaN still match, where == would rebuild on every call.
    if (e.known && sameCameraBits(e.position, position) && sameCameraBits(e.rotation, rotation) &&
        sameCameraBits(e.screenSize, screenSize) && sameCameraBits(e.fieldOfView, fieldOfView) &&
        sameCameraBits(e.nearClip, nearClip) && sameCameraBits(e.farClip, farClip))
        return e;
    e = Eye{position,        rotation, screenSize,   fieldOfView,
            nearClip,        farClip,  viewMatrix(), projectionMatrix(screenSize),
            glm::mat4(1.0f), false,    true};
    return e;
}

const glm::mat4& Camera::unprojection(glm::vec2 screenSize) const {
    const Eye& e = eye(screenSize);
    if (!e.inverseKnown) {
        // e refers to eye_ itself, so the inverse written here is the one returned below.
        eye_.inverse = glm::inverse(e.projection * e.view);
        eye_.inverseKnown = true;
    }
    return e.inverse;
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const {
    // Pixel 200 of 800 gives 0.25 * 2 - 1 = -0.5; the floor of 1 keeps a zero-sized screen from
    // dividing by zero.
    const glm::vec2 ndc = screenPoint / glm::max(screenSize, glm::vec2(1.0f)) * 2.0f - 1.0f;
    const glm::mat4& inverse = unprojection(screenSize);
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const glm::vec3 origin = glm::vec3(nearPoint);
    return Ray{origin, glm::normalize(glm::vec3(farPoint) - origin)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
    const Eye& e = eye(screenSize);
    const glm::vec4 view = e.view * glm::vec4(world, 1.0f);
    glm::vec4 clip = e.projection * view;
    if (clip.w != 0.0f) clip /= clip.w;
    const glm::vec2 pixels = (glm::vec2(clip) + 1.0f) * 0.5f * screenSize;
    // The camera looks along -Z, so points behind it get a negative distance.
    return {pixels, -view.z};
}

}  // namespace engine
