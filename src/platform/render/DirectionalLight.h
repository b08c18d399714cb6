#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace engine {

// Sunlight for the meshes: parallel rays along its object's forward axis (local -Z, as a camera
// looks), plus the ambient light that reaches every face. The renderer uses the first active one.
class DirectionalLight : public ComponentOf<DirectionalLight> {
public:
    static constexpr const char* TypeName = "DirectionalLight";

    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.35f};

    // The way the light travels, in world space (unit length).
    glm::vec3 direction() const;
    // Animated: color.r/g/b, intensity, ambient.r/g/b.
    float* animatedField(std::string_view property) override;
};

}  // namespace engine
