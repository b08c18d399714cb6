/*
 * Works out how much of an image to draw and lends animation pointers into its fields.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatedField.h"

namespace engine {

float Image::visibleFill() const {
    if (fillMethod == FillMethod::None) return 1.0f;
    // NaN is tested apart because clamp would let it through.
    return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
}

float* Image::animatedField(std::string_view property) {
    if (property == "fillAmount") return &fillAmount;
    return AnimatedField::channel(property, "color", color);
}

}  // namespace engine
