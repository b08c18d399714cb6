#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/scene/Component.h"

namespace engine {

// Draws a lit shape at its object's world placement: a primitive of unit size centred on the object,
// or a model registered by name in the scene's ModelRegistry.
class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    static constexpr const char* TypeName = "MeshRenderer";

    // Box and RoundedBox span -0.5..0.5 on every axis; Cylinder stands on Y (diameter 1, height 1);
    // Plane lies in XZ facing +Y (one-sided); Sphere has diameter 1; Model is looked up by `model`.
    enum class Shape { Box, RoundedBox, Cylinder, Plane, Sphere, Model };

    Shape shape = Shape::Box;
    std::string model;          // the registered model's name, for Shape::Model
    float cornerRadius = 0.1f;  // RoundedBox: radius of its edges in unit-box units (0 .. 0.5)
    glm::vec4 color{1.0f};      // RGBA, 0..1; an alpha below 1 blends the shape over what is behind
    float emissive = 0.0f;      // 0 lit only .. 1 the colour glows at full strength whatever the light

    // Animated: color.r/g/b/a, emissive.
    float* animatedField(std::string_view property) override;
};

}  // namespace engine
