#pragma once

#include <optional>
#include <string>

#include "platform/input/Ray.h"

namespace engine {

class BoxCollider;
class Scene;
class SceneObject;

// The nearest collider a ray met.
struct RaycastHit {
    BoxCollider* collider = nullptr;
    SceneObject* object = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
};

// Ray casts against the box colliders of active objects. The UI is not part of the playfield.
class Physics {
public:
    static std::optional<RaycastHit> Raycast(const Scene& scene, const Ray& ray, float maxDistance = 1e6f);
};

}  // namespace engine
