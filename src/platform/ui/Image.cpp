#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatedField.h"

namespace engine {

float Image::visibleFill() const {
    if (fillMethod == FillMethod::None) return 1.0f;
    return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
}

bool Image::setAnimatedValue(std::string_view property, float value) {
    if (property == "fillAmount") {
        fillAmount = value;
        return true;
    }
    return AnimatedField::setChannel(property, "color", color, value);
}

}  // namespace engine
