/*
 * Finds the nearest box a ray meets by testing each active collider in the scene, leaving out
 * templates and destroyed objects.
 */
#include "platform/Physics.h"

#include "platform/BoxCollider.h"
#include "platform/Scene.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const Scene& scene, const Ray& ray, float maxDistance) {
    std::optional<RaycastHit> nearest;
    for (const auto& object : scene.objects()) {
        if (object->isTemplate() || object->isDestroyed()) continue;
        for (const auto& component : object->components()) {
            auto* collider = dynamic_cast<BoxCollider*>(component.get());
            if (!collider || !collider->isActive()) continue;
            const auto distance = collider->intersect(ray);
            // A box exactly at maxDistance still counts.
            if (!distance || *distance > maxDistance) continue;
            // At equal distances the collider found first stays the hit.
            if (!nearest || *distance < nearest->distance)
                nearest = RaycastHit{collider, object.get(), *distance, ray.origin + ray.direction * *distance};
        }
    }
    return nearest;
}

}  // namespace engine
