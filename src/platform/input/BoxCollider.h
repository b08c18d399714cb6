#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/input/Ray.h"
#include "platform/scene/Component.h"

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
    // Where a ray given in the box's own space enters it, as a length along that ray: the slab test
    // alone, for a caller that tries many rays against one box and moves each into its space itself.
    std::optional<float> enterLocal(const glm::vec3& origin, const glm::vec3& direction) const;
    // The same slab test against any box from lo to hi.
    static std::optional<float> enterBox(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& origin,
                                         const glm::vec3& direction);

private:
    // A world-axis box around this one, kept while the placement, centre and size it came from stay;
    // not usable where the placement is too close to flat for one to be trusted.
    struct WorldBounds {
        std::uint64_t placementStamp = 0;
        glm::vec3 center{0.0f};
        glm::vec3 size{0.0f};
        bool usable = false;
        glm::vec3 lo{0.0f};
        glm::vec3 hi{0.0f};
    };
    const WorldBounds& worldBounds() const;
    mutable WorldBounds bounds_;
};

}  // namespace engine
