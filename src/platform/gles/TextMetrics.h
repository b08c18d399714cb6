#pragma once

#include <string_view>

namespace engine {

// Sizes of text set in the game's font at a whole pixel size.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Advance width of the text, in pixels.
    virtual float width(std::string_view text, int pixelSize) = 0;
    // From the top of a line to its baseline, in pixels.
    virtual float ascent(int pixelSize) = 0;
    // Height of one line (what a rendered run is tall), in pixels.
    virtual float lineHeight(int pixelSize) = 0;
};

}  // namespace engine
