#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

// Plain text in one colour and size: angle brackets are shown as written.
// Not a raycast target unless asked.
class Text : public ComponentOf<Text, Graphic> {
public:
    static constexpr const char* TypeName = "Text";

    Text() { raycastTarget = false; }

    std::string text;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    float fontSize = 28.0f;  // canvas units
    TextAlignment alignment = TextAlignment::Center;

    // Animated: color.r/g/b/a, fontSize.
    float* animatedField(std::string_view property) override;
};

}  // namespace engine
