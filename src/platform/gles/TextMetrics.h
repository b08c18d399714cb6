#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The two typefaces text is set in: a plain one that stays legible when small, and a bold, rounded
// display face for large text (titles, scores, counts), drawn with an outline.
enum class TextFace : std::uint8_t { Body, Display };

// Sizes of text set in one of the game's faces at a whole pixel size.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Advance width of the text, in pixels.
    virtual float width(std::string_view text, TextFace face, int pixelSize) = 0;
    // From the top of a line to its baseline, in pixels.
    virtual float ascent(TextFace face, int pixelSize) = 0;
    // Height of one line (what a rendered run is tall), in pixels.
    virtual float lineHeight(TextFace face, int pixelSize) = 0;
};

}  // namespace engine
