#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gles/TextMetrics.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

// Sets styled runs into lines inside a box: breaks at newlines, wraps at spaces when a word would pass
// the box's width (a word longer than the width stays whole), puts mixed sizes on a shared baseline
// and aligns the lines and the block as asked. Text may overflow the box's height.
class TextLayout {
public:
    // Fonts are rasterised at whole pixel sizes, in coarser steps when large and no larger than this;
    // a piece is scaled from its font size to the exact size.
    static constexpr int MaxFontPixels = 256;

    struct Run {
        std::string_view text;
        float pixelSize = 0.0f;  // on screen
        glm::vec4 color{1.0f};
        bool faceColored = false;  // takes the widget's colour when drawn (not a tagged colour)
        TextFace face = TextFace::Body;
        bool outlined = false;  // drawn over a stroke round its glyphs
    };
    // A stretch of one run on one line, placed from the box's top-left corner (x right, y down).
    struct Piece {
        std::string text;
        int fontPixels = 0;
        float scale = 1.0f;  // on-screen size over fontPixels
        glm::vec4 color{1.0f};
        bool faceColored = false;
        TextFace face = TextFace::Body;
        bool outlined = false;
        glm::vec2 position{0.0f};
        float width = 0.0f;
        float height = 0.0f;
    };
    struct Result {
        std::vector<Piece> pieces;
        glm::vec2 size{0.0f};  // of the whole block
    };

    // The font size a piece of that on-screen size is rasterised at.
    static int fontPixelsFor(float pixelSize);
    // Lays the runs out in a box of that size (a width of 0 or less does not wrap).
    static Result build(std::span<const Run> runs, glm::vec2 box, TextAlignment alignment,
                        TextMetrics& metrics);
};

}  // namespace engine
