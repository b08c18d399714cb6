#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

// A text label with markup (see RichText): the face colour and font size are the style outside tags.
// Not a raycast target unless asked, so a label over a button leaves the press to the button.
class Label : public ComponentOf<Label, Graphic> {
public:
    static constexpr const char* TypeName = "Label";

    Label() { raycastTarget = false; }

    std::string text;
    glm::vec4 faceColor{1.0f};
    float fontSize = 36.0f;  // canvas units
    TextAlignment alignment = TextAlignment::Center;
    // A rounded plate drawn behind the text as laid out (not the whole box), so that it reads over
    // any scene; none while its alpha is 0.
    glm::vec4 plate{0.0f};

    // The text as styled runs for the renderer.
    std::vector<RichText::Run> runs() const;

    // Animated: faceColor.r/g/b/a (also as color.*), fontSize.
    float* animatedField(std::string_view property) override;
};

}  // namespace engine
