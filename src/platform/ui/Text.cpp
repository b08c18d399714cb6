/*
 * Lends animation pointers to the font size and the channels of the colour.
 */
#include "platform/ui/Text.h"

#include "platform/anim/AnimatedField.h"

namespace engine {

float* Text::animatedField(std::string_view property) {
    if (property == "fontSize") return &fontSize;
    return AnimatedField::channel(property, "color", color);
}

}  // namespace engine
