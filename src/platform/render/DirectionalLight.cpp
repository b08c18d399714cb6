/*
 * Derives the light's world direction from its object's rotation and exposes its colours and
 * intensity to animation by property name.
 */
#include "platform/render/DirectionalLight.h"

#include <glm/geometric.hpp>

#include "platform/anim/AnimatedField.h"
#include "platform/scene/SceneObject.h"

namespace engine {

glm::vec3 DirectionalLight::direction() const {
    return glm::normalize(object().rotation() * glm::vec3(0.0f, 0.0f, -1.0f));
}

float* DirectionalLight::animatedField(std::string_view property) {
    if (property == "intensity") return &intensity;
    // Null means the property is not a color channel, so ambient is tried next.
    if (float* channel = AnimatedField::channel(property, "color", color)) return channel;
    return AnimatedField::channel(property, "ambient", ambient);
}

}  // namespace engine
