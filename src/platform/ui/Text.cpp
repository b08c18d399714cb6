#include "platform/ui/Text.h"

#include "platform/anim/AnimatedField.h"

namespace engine {

bool Text::setAnimatedValue(std::string_view property, float value) {
    if (property == "fontSize") {
        fontSize = value;
        return true;
    }
    return AnimatedField::setChannel(property, "color", color, value);
}

}  // namespace engine
