/*
 * Cuts the label's markup into styled runs and lends animation its fields.
 */
#include "platform/ui/Label.h"

#include "platform/anim/AnimatedField.h"

namespace engine {

std::vector<RichText::Run> Label::runs() const {
    return RichText::parse(text, {fontSize, faceColor});
}

float* Label::animatedField(std::string_view property) {
    if (property == "fontSize") return &fontSize;
    if (float* channel = AnimatedField::channel(property, "faceColor", faceColor)) return channel;
    // The color prefix is an alias that writes the same face colour.
    return AnimatedField::channel(property, "color", faceColor);
}

}  // namespace engine
