#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Colours as text: "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or a plain colour name
// (black, white, red, green, blue, yellow, cyan, magenta, orange, purple, grey/gray).
class ColorCode {
public:
    // The colour a code names (alpha 1 unless given), or nothing for anything else.
    static std::optional<glm::vec4> parse(std::string_view code);
    // "#RRGGBB" in upper case, each channel clamped to 0..1 and rounded to the nearest step.
    static std::string format(const glm::vec4& color);
};

}  // namespace engine
