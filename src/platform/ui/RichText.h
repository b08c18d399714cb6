#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Label markup: <size=N> … </size> sets the font size (canvas units, 0 < N ≤ MaxSize) and
// <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> … </color> the colour (its alpha times the
// label's). Tags nest; a closing tag ends the latest open tag of its kind; an open tag left unclosed
// lasts to the end ("12<size=30>K"). Anything else in angle brackets — an unknown tag, a bad value,
// a closing tag with nothing open — is shown as written.
class RichText {
public:
    static constexpr float MaxSize = 1000.0f;
    // Longest tag recognised; a longer bracketed stretch is text (keeps parsing linear on any input).
    static constexpr std::size_t MaxTagLength = 64;

    struct Style {
        float size = 36.0f;
        glm::vec4 color{1.0f};
        bool operator==(const Style&) const = default;
    };
    struct Run {
        std::string text;
        Style style;
        bool operator==(const Run&) const = default;
    };

    // The text cut into runs of one style each, in order; neighbours never share a style and no run
    // is empty.
    static std::vector<Run> parse(std::string_view text, const Style& base);
    // The same on the default style.
    static std::vector<Run> parse(std::string_view text);
    // The text without its markup, as it reads on screen.
    static std::string plain(std::string_view text);
};

}  // namespace engine
