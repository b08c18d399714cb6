#include "platform/input/Physics.h"

#include "platform/input/BoxCollider.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
// Nothing moves while a ray is tried against the colliders: the placements up each collider's
// chain are checked once for the whole ray.
class PlacementHold {
public:
    explicit PlacementHold(const Scene& scene) : scene_(scene) { scene_.holdPlacements(); }
    ~PlacementHold() { scene_.releasePlacements(); }
    PlacementHold(const PlacementHold&) = delete;
    PlacementHold& operator=(const PlacementHold&) = delete;

private:
    const Scene& scene_;
};
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Scene& scene, const Ray& ray, float maxDistance) {
    const PlacementHold hold(scene);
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
