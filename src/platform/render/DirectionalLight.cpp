#include "platform/render/DirectionalLight.h"

#include <glm/geometric.hpp>

#include "platform/anim/AnimatedField.h"
#include "platform/scene/SceneObject.h"

namespace engine {

glm::vec3 DirectionalLight::direction() const {
    return glm::normalize(object().rotation() * glm::vec3(0.0f, 0.0f, -1.0f));
}

bool DirectionalLight::setAnimatedValue(std::string_view property, float value) {
    if (property == "intensity") {
        intensity = value;
        return true;
    }
    return AnimatedField::setChannel(property, "color", color, value) ||
           AnimatedField::setChannel(property, "ambient", ambient, value);
}

}  // namespace engine
