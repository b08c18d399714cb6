/*
 * Gives animation a pointer to the glow or to one colour channel, chosen by property name.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/anim/AnimatedField.h"

namespace engine {

float* MeshRenderer::animatedField(std::string_view property) {
    if (property == "emissive") return &emissive;
    return AnimatedField::channel(property, "color", color);
}

}  // namespace engine
