#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

// A rectangle of colour, or of a picture tinted by that colour, optionally only partly filled.
class Image : public ComponentOf<Image, Graphic> {
public:
    static constexpr const char* TypeName = "Image";

    // How a partial fill is cut. The origin is the side the fill grows from: Horizontal 0 left,
    // 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left (then clockwise
    // or not). Any other origin counts as 0.
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    glm::vec4 color{1.0f};  // RGBA, 0..1
    std::string picture;    // name the renderer resolves; empty draws plain colour
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // The share to draw: 1 without a fill method, else fillAmount within 0..1 (0 when not a number).
    float visibleFill() const;

    // Animated: fillAmount, color.r/g/b/a.
    float* animatedField(std::string_view property) override;
};

}  // namespace engine
