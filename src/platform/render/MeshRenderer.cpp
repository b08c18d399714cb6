#include "platform/render/MeshRenderer.h"

#include "platform/anim/AnimatedField.h"

namespace engine {

bool MeshRenderer::setAnimatedValue(std::string_view property, float value) {
    if (property == "emissive") {
        emissive = value;
        return true;
    }
    return AnimatedField::setChannel(property, "color", color, value);
}

}  // namespace engine
