#include "platform/ui/Label.h"

#include "platform/anim/AnimatedField.h"

namespace engine {

std::vector<RichText::Run> Label::runs() const {
    return RichText::parse(text, {fontSize, faceColor});
}

bool Label::setAnimatedValue(std::string_view property, float value) {
    if (property == "fontSize") {
        fontSize = value;
        return true;
    }
    return AnimatedField::setChannel(property, "faceColor", faceColor, value) ||
           AnimatedField::setChannel(property, "color", faceColor, value);
}

}  // namespace engine
