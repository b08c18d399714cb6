#include "platform/input/Physics.h"

#include "platform/input/BoxCollider.h"
#include "platform/scene/Scene.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const Scene& scene, const Ray& ray, float maxDistance) {
    std::optional<RaycastHit> nearest;
    for (Component* target : scene.raycastTargets()) {
        auto* collider = static_cast<BoxCollider*>(target);  // only box colliders say they can be hit
        if (!collider->isActive()) continue;
        const auto distance = collider->intersect(ray);
        if (!distance || *distance > maxDistance) continue;
        if (!nearest || *distance < nearest->distance)
            nearest =
                RaycastHit{collider, &collider->object(), *distance, ray.origin + ray.direction * *distance};
    }
    return nearest;
}

}  // namespace engine
