#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/Component.h"
#include "platform/Ray.h"

namespace engine {

// An oriented box, in its object's local space, that pointer rays can hit.
class BoxCollider : public ComponentOf<BoxCollider> {
public:
    static constexpr const char* TypeName = "BoxCollider";

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    bool isRaycastTarget() const override { return true; }
    // Distance along the ray to the box, if the ray meets it.
    std::optional<float> intersect(const Ray& ray) const;
};

}  // namespace engine
