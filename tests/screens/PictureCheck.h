#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gles/PixelBuffer.h"
#include "platform/ui/Rect.h"

namespace screencheck {

// Whether a screenshot of the game shows what its snapshot says is on screen. It looks for faults a
// person would see at a glance (nothing drawn, one flat colour, the interface missing, misplaced,
// flipped or in the wrong colours), never for exact pixels, so the look may change freely.
class PictureCheck {
public:
    // A picture of the game holds at least this many distinct colours ...
    static constexpr int MinDistinctColours = 64;
    // ... and no colour covers more than this share of it.
    static constexpr double MaxDominantShare = 0.9;
    // A pixel "is" a colour when no channel is further from it than this (blending, dithering, grading).
    static constexpr int ColourTolerance = 40;
    // Of a picture's rectangle, inset by InsetShare on each side to step over rounded corners and borders,
    // at least this share shows the picture's colour, times its fill amount; text on it takes the rest.
    static constexpr double MinImageShare = 0.25;
    static constexpr double InsetShare = 0.15;
    // Of a label's rectangle, at least this share shows its face colour (the glyphs).
    static constexpr double MinTextShare = 0.005;
    // A text's face against what lies behind it, by the WCAG 2 contrast formula: large text reads
    // from 3:1. Behind it is the middle brightness of the pixels round its glyphs that are not glyph.
    static constexpr double MinContrast = 3.0;

    // What is wrong with the picture as a whole; empty when nothing is.
    static std::vector<std::string> wholePicture(const engine::PixelBuffer& picture);
    // What is wrong with one named interface object: it must be shown in the snapshot ("ui" and
    // "screen" sections) and its rectangle in the picture must hold its colour.
    static std::vector<std::string> widget(const engine::PixelBuffer& picture, const nlohmann::json& snapshot,
                                           const std::string& name);
    // Every text shown with something written (except those named in `behind`, texts under a
    // panel that dims them on purpose) must stand out from what lies behind it.
    static std::vector<std::string> contrast(const engine::PixelBuffer& picture,
                                             const nlohmann::json& snapshot,
                                             const std::vector<std::string>& behind);
    // The contrast ratio of two colours (0..255 a channel), 1 to 21.
    static double contrastRatio(glm::ivec3 a, glm::ivec3 b);
    // The text's contrast as contrast() measures it; none when it cannot be measured (no glyph seen).
    static std::optional<double> textContrast(const engine::PixelBuffer& picture, const engine::Rect& rect,
                                              glm::ivec3 face);
    // The middle brightness of the picture (the median relative luminance of its pixels, 0 black
    // to 1 white); none for an empty picture.
    static std::optional<double> middleLuminance(const engine::PixelBuffer& picture);
    // The picture must be lit at least that brightly: a world seen as a dark blob fails.
    static std::vector<std::string> lit(const engine::PixelBuffer& picture, double minimum);
    // Each pair of named objects must lie side by side on screen, their rectangles not overlapping
    // (an icon and the count it stands for).
    static std::vector<std::string> apart(const nlohmann::json& snapshot,
                                          const std::vector<std::pair<std::string, std::string>>& pairs);
    // A road or river seen at `point` (shares of the picture's width and height from its top-left
    // corner, as the file shows it) runs on out of the view: the patch of its colour round the point,
    // neighbour by neighbour, reaches the picture's edge instead of stopping short within it.
    static std::vector<std::string> runsOut(const engine::PixelBuffer& picture, glm::vec2 point);
    // Both, for the picture and every named object; also the picture must be the screen's size.
    static std::vector<std::string> check(const engine::PixelBuffer& picture, const nlohmann::json& snapshot,
                                          const std::vector<std::string>& names);
};

}  // namespace screencheck
