#include "platform/input/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/scene/SceneObject.h"

namespace engine {

std::optional<float> BoxCollider::intersect(const Ray& ray) const {
    // Slab test in the box's local space; the hit point goes back to world space for the distance.
    const glm::mat4 toLocal = object().worldToLocalMatrix();
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const std::optional<float> enter = enterLocal(origin, direction);
    if (!enter) return std::nullopt;
    // Most rays miss; the forward placement is fetched only for a hit.
    const glm::vec3 hitWorld =
        glm::vec3(object().worldMatrix() * glm::vec4(origin + direction * *enter, 1.0f));
    return glm::length(hitWorld - ray.origin);
}

std::optional<float> BoxCollider::enterLocal(const glm::vec3& origin, const glm::vec3& direction) const {
    return enterBox(center - size * 0.5f, center + size * 0.5f, origin, direction);
}

std::optional<float> BoxCollider::enterBox(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& origin,
                                           const glm::vec3& direction) {
    float enter = 0.0f;
    float leave = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / direction[axis];
        float t1 = (hi[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

}  // namespace engine
