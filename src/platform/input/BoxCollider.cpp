#include "platform/input/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>

#include "platform/scene/SceneObject.h"

namespace engine {

namespace {

float sumOfMagnitudes(const glm::vec3& v) {
    return std::abs(v.x) + std::abs(v.y) + std::abs(v.z);
}

bool sameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

const BoxCollider::WorldBounds& BoxCollider::worldBounds() const {
    const std::uint64_t stamp = object().placementStamp();
    WorldBounds& b = bounds_;
    if (b.placementStamp == stamp && sameBits(b.center, center) && sameBits(b.size, size)) return b;
    b.placementStamp = stamp;
    b.center = center;
    b.size = size;
    const glm::mat4 world = object().worldMatrix();
    const glm::mat3 linear(world);
    float shortest = INFINITY;
    float longest = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float length = glm::dot(linear[axis], linear[axis]);
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
    }
    // Squared lengths: the shortest axis at least a thousandth of the longest, and the axes far from
    // lying in one plane.
    const float determinant = glm::determinant(linear);
    b.usable = std::isfinite(determinant) && shortest > 1e-6f * longest &&
               determinant * determinant > 1e-6f * shortest * longest * longest;
    if (!b.usable) return b;
    const glm::vec3 mid = glm::vec3(world * glm::vec4(center, 1.0f));
    glm::vec3 reach(0.0f);
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(linear[axis]) * (std::abs(size[axis]) * 0.5f);
    // Wide enough for the rounding of the exact test's move into the box's space; the ray's own
    // share is added per ray.
    const float slack = 1e-3f * (1.0f + sumOfMagnitudes(mid) + sumOfMagnitudes(reach));
    b.lo = mid - reach - slack;
    b.hi = mid + reach + slack;
    b.usable = std::isfinite(sumOfMagnitudes(b.lo) + sumOfMagnitudes(b.hi));
    return b;
}

std::optional<float> BoxCollider::intersect(const Ray& ray) const {
    // Most colliders are nowhere near the ray: a world-axis box around this one turns them away
    // before the move into the box's space.
    if (const WorldBounds& bounds = worldBounds(); bounds.usable) {
        const float slack = 1e-3f * sumOfMagnitudes(ray.origin);
        if (!enterBox(bounds.lo - slack, bounds.hi + slack, ray.origin, ray.direction)) return std::nullopt;
    }
    // Slab test in the box's local space; the hit point goes back to world space for the distance.
    const glm::mat4 toLocal = object().worldToLocalMatrix();
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const std::optional<float> enter = enterLocal(origin, direction);
    if (!enter) return std::nullopt;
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
