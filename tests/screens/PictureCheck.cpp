/*
 * Tests a screenshot against the snapshot dumped with it and returns complaints as text, an empty
 * list meaning a pass. The checks share a few helpers: rectOf() and colourOf() read an object's
 * place and colour from the JSON, clipped() fits the place to the picture, and near() decides
 * whether a pixel has a colour. check() combines wholePicture(), the size comparison and widget()
 * for each name; contrast(), lit(), apart() and runsOut() are separate entry points. No state is
 * kept between calls.
 */
#include "PictureCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/ui/ColorCode.h"
#include "platform/ui/Rect.h"

namespace screencheck {

namespace {

// Packs the channels into one integer, 8 bits each, as a map key: 1, 2, 3 gives 0x010203. Alpha is
// dropped, so pixels differing only there count as one colour.
std::uint32_t rgbKey(glm::u8vec4 pixel) {
    return static_cast<std::uint32_t>(pixel.r) << 16 | static_cast<std::uint32_t>(pixel.g) << 8 | pixel.b;
}

// Each channel is judged on its own and the limit is inclusive: a difference of 40 matches, 41 in
// a single channel does not.
bool near(glm::u8vec4 pixel, glm::ivec3 colour) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(pixel[i]) - colour[i]) > PictureCheck::ColourTolerance) return false;
    return true;
}

std::optional<glm::ivec3> colourOf(const nlohmann::json& entry) {
    if (!entry.contains("color") || !entry["color"].is_string()) return std::nullopt;
    const auto parsed = engine::ColorCode::parse(entry["color"].get<std::string>());
    if (!parsed) return std::nullopt;
    // Scaled to 0..255 and rounded, to be comparable with pixels: 0.5 becomes 128.
    return glm::ivec3(glm::round(glm::vec3(*parsed) * 255.0f));
}

// The four numbers are taken as min x, min y, max x, max y. Anything missing or malformed gives
// none, and the caller decides whether that is a complaint.
std::optional<engine::Rect> rectOf(const nlohmann::json& snapshot, const std::string& name) {
    const nlohmann::json* rects = nullptr;
    if (snapshot.contains("screen") && snapshot["screen"].contains("rects"))
        rects = &snapshot["screen"]["rects"];
    if (!rects || !rects->contains(name)) return std::nullopt;
    const nlohmann::json& r = (*rects)[name];
    if (!r.is_array() || r.size() != 4 ||
        !std::all_of(r.begin(), r.end(), [](auto& v) { return v.is_number(); }))
        return std::nullopt;
    return engine::Rect{{r[0].get<float>(), r[1].get<float>()}, {r[2].get<float>(), r[3].get<float>()}};
}

// The share comes off every side, so 0.15 leaves 0.7 of the width and height, or 0.49 of the area.
engine::Rect inset(const engine::Rect& rect, double share) {
    const glm::vec2 margin = rect.size() * static_cast<float>(share);
    return {rect.min + margin, rect.max - margin};
}

// A rectangle wholly outside collapses to zero width or height at the border, which shareNear()
// and textContrast() then report as none.
engine::Rect clipped(const engine::Rect& rect, const engine::PixelBuffer& picture) {
    const glm::vec2 limit(static_cast<float>(picture.width()), static_cast<float>(picture.height()));
    return {glm::clamp(rect.min, glm::vec2(0.0f), limit), glm::clamp(rect.max, glm::vec2(0.0f), limit)};
}

// Share of the pixels of the rectangle near the colour; none when the rectangle holds no pixel.
std::optional<double> shareNear(const engine::PixelBuffer& picture, const engine::Rect& rect,
                                glm::ivec3 colour) {
    // Rounds inward, so only pixels wholly inside count: 10.2 to 12.9 leaves column 11 alone.
    // There is no bounds check here; the caller must pass a clipped rectangle.
    const auto x0 = static_cast<int>(std::ceil(rect.min.x)), x1 = static_cast<int>(std::floor(rect.max.x));
    const auto y0 = static_cast<int>(std::ceil(rect.min.y)), y1 = static_cast<int>(std::floor(rect.max.y));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    long hits = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) hits += near(picture.at(x, y), colour);
    return static_cast<double>(hits) / (static_cast<double>(x1 - x0) * (y1 - y0));
}

// Undoes the sRGB curve for each channel before weighting, as WCAG defines relative luminance. The
// weights add up to 1, so black gives 0 and white 1.
double relativeLuminance(glm::ivec3 colour) {
    double sum = 0.0;
    constexpr double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = colour[i] / 255.0;
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// Whole percents only: a share of 0.004 reads as "0 %".
std::string percent(double share) {
    return std::to_string(static_cast<int>(std::round(share * 100.0))) + " %";
}

}  // namespace

std::vector<std::string> PictureCheck::wholePicture(const engine::PixelBuffer& picture) {
    if (picture.empty()) return {"the picture is empty or unreadable"};
    // One pass serves both tests: the number of keys is the count of distinct colours, the largest
    // value the dominant one.
    std::unordered_map<std::uint32_t, long> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ++counts[rgbKey(picture.at(x, y))];
    long dominant = 0;
    for (const auto& [colour, count] : counts) dominant = std::max(dominant, count);
    const double dominantShare =
        static_cast<double>(dominant) / (static_cast<double>(picture.width()) * picture.height());
    std::vector<std::string> complaints;
    if (counts.size() < static_cast<std::size_t>(MinDistinctColours))
        complaints.push_back("only " + std::to_string(counts.size()) + " distinct colours");
    if (dominantShare > MaxDominantShare) complaints.push_back("one colour covers " + percent(dominantShare));
    return complaints;
}

std::vector<std::string> PictureCheck::widget(const engine::PixelBuffer& picture,
                                              const nlohmann::json& snapshot, const std::string& name) {
    if (!snapshot.contains("ui") || !snapshot["ui"].contains(name)) return {name + ": not in the interface"};
    const nlohmann::json& entry = snapshot["ui"][name];
    if (!entry.value("active", false)) return {name + ": not shown"};
    const auto rect = rectOf(snapshot, name);
    if (!rect) return {name + ": no rectangle on screen in the snapshot"};
    const auto colour = colourOf(entry);
    if (!colour) return {name + ": no colour to look for"};

    // The presence of "fill" decides whether the entry is judged as a picture or as text; text
    // counts as fully filled.
    const bool isPicture = entry.contains("fill");
    const double fill = isPicture ? entry["fill"].get<double>() : 1.0;
    // Without this a fill of 0 would want a share of 0, and any pixels at all would pass.
    if (fill <= 0.0) return {name + ": nothing of it is filled, so nothing can be seen"};
    // A picture half filled needs 0.25 * 0.5 = 0.125 of its inset rectangle in its colour.
    const double wanted = isPicture ? MinImageShare * fill : MinTextShare;
    // The inset is taken before clipping, so the margin follows the object's full size and not the
    // part on screen. Text is not inset, since its glyphs may reach the edge of the rectangle.
    const auto share =
        shareNear(picture, clipped(isPicture ? inset(*rect, InsetShare) : *rect, picture), *colour);
    if (!share) return {name + ": off screen"};
    if (*share < wanted)
        return {name + ": " + entry["color"].get<std::string>() + " covers " + percent(*share) +
                " of its rectangle, expected at least " + percent(wanted)};
    return {};
}

double PictureCheck::contrastRatio(glm::ivec3 a, glm::ivec3 b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // Sorting the two makes the order of arguments irrelevant, and 0.05 keeps black from dividing
    // by zero. White on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<double> PictureCheck::textContrast(const engine::PixelBuffer& picture, const engine::Rect& rect,
                                                 glm::ivec3 face) {
    const auto x0 = static_cast<int>(std::ceil(rect.min.x)), x1 = static_cast<int>(std::floor(rect.max.x));
    const auto y0 = static_cast<int>(std::ceil(rect.min.y)), y1 = static_cast<int>(std::floor(rect.max.y));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    // The glyphs' own box, and a margin round it of a fifth of their height.
    int gx0 = x1, gx1 = x0, gy0 = y1, gy1 = y0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (near(picture.at(x, y), face)) {
                // The upper bounds are one past the last glyph pixel, so the box is half open like
                // the loops that use it.
                gx0 = std::min(gx0, x), gx1 = std::max(gx1, x + 1);
                gy0 = std::min(gy0, y), gy1 = std::max(gy1, y + 1);
            }
    // The box starts inside out, from x1 to x0, and stays so when no pixel matched the face.
    if (gx1 <= gx0) return std::nullopt;
    // Glyphs 30 pixels high get a margin of 6; those under 15 get the minimum of 2.
    const int margin = std::max(2, (gy1 - gy0) / 5);
    // Limited by the picture and not by the rectangle, so the margin may take in pixels beside the
    // label.
    gx0 = std::max(0, gx0 - margin), gx1 = std::min(picture.width(), gx1 + margin);
    gy0 = std::max(0, gy0 - margin), gy1 = std::min(picture.height(), gy1 + margin);
    std::vector<double> behind;
    std::vector<glm::ivec3> colours;
    for (int y = gy0; y < gy1; ++y)
        for (int x = gx0; x < gx1; ++x) {
            const glm::u8vec4 p = picture.at(x, y);
            if (near(p, face)) continue;
            colours.emplace_back(p.r, p.g, p.b);
        }
    // All glyph and nothing else: the text is drawn on its own colour.
    if (colours.empty()) return 1.0;
    // Ordered by luminance so that the middle element is the median; a few stray bright or dark
    // pixels hardly move it. With an even number the upper of the two middle ones is used.
    std::sort(colours.begin(), colours.end(),
              [](glm::ivec3 a, glm::ivec3 b) { return relativeLuminance(a) < relativeLuminance(b); });
    return contrastRatio(face, colours[colours.size() / 2]);
}

std::vector<std::string> PictureCheck::contrast(const engine::PixelBuffer& picture,
                                                const nlohmann::json& snapshot,
                                                const std::vector<std::string>& behind) {
    std::vector<std::string> complaints;
    if (!snapshot.contains("ui")) return complaints;
    for (const auto& [name, entry] : snapshot["ui"].items()) {
        if (!entry.value("active", false) || !entry.contains("text") || !entry["text"].is_string()) continue;
        const std::string text = entry["text"].get<std::string>();
        // Text made only of spaces and newlines draws no glyph to measure.
        if (text.find_first_not_of(" \n") == std::string::npos) continue;
        if (std::find(behind.begin(), behind.end(), name) != behind.end()) continue;
        const auto rect = rectOf(snapshot, name);
        const auto face = colourOf(entry);
        // Entries without a usable rectangle or colour are passed over here; widget() is the check
        // that complains about them.
        if (!rect || !face) continue;
        const auto ratio = textContrast(picture, clipped(*rect, picture), *face);
        // No ratio means no glyph pixel was found, which is not a contrast complaint.
        if (ratio && *ratio < MinContrast) {
            char figure[16];
            std::snprintf(figure, sizeof figure, "%.2f", *ratio);
            complaints.push_back(name + " (\"" + text + "\"): contrast " + figure +
                                 ":1 against what lies behind it");
        }
    }
    return complaints;
}

std::optional<double> PictureCheck::middleLuminance(const engine::PixelBuffer& picture) {
    if (picture.empty()) return std::nullopt;
    std::vector<double> luminances;
    luminances.reserve(static_cast<std::size_t>(picture.width()) *
                       static_cast<std::size_t>(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const glm::u8vec4 pixel = picture.at(x, y);
            luminances.push_back(relativeLuminance({pixel.r, pixel.g, pixel.b}));
        }
    // nth_element puts the median in place without sorting everything. The empty test above
    // guarantees that this position exists; of four pixels it is the third darkest.
    const auto middle = luminances.begin() + static_cast<std::ptrdiff_t>(luminances.size() / 2);
    std::nth_element(luminances.begin(), middle, luminances.end());
    return *middle;
}

std::vector<std::string> PictureCheck::lit(const engine::PixelBuffer& picture, double minimum) {
    const std::optional<double> middle = middleLuminance(picture);
    if (!middle) return {"the picture is empty"};
    // A picture exactly at the minimum passes.
    if (*middle >= minimum) return {};
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.3f, below %.3f", *middle, minimum);
    return {std::string("the picture's middle brightness is ") + figures};
}

std::vector<std::string> PictureCheck::apart(const nlohmann::json& snapshot,
                                             const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<std::string> complaints;
    for (const auto& [first, second] : pairs) {
        const auto a = rectOf(snapshot, first), b = rectOf(snapshot, second);
        if (!a || !b) {
            // When both rectangles are missing only the first name is reported.
            complaints.push_back((a ? second : first) + ": no rectangle on screen in the snapshot");
            continue;
        }
        // The extent shared on each axis, negative when there is a gap: 0..50 and 40..90 share 10.
        // Both axes must be positive, so rectangles that merely touch or only line up on one axis
        // do not overlap.
        const glm::vec2 overlap = glm::min(a->max, b->max) - glm::max(a->min, b->min);
        if (overlap.x > 0.0f && overlap.y > 0.0f)
            complaints.push_back(first + " and " + second + " overlap by " +
                                 std::to_string(static_cast<int>(std::ceil(overlap.x))) + "x" +
                                 std::to_string(static_cast<int>(std::ceil(overlap.y))) + " pixels");
    }
    return complaints;
}

std::vector<std::string> PictureCheck::runsOut(const engine::PixelBuffer& picture, glm::vec2 point) {
    if (picture.empty()) return {"the picture is empty"};
    // The bound below 1 keeps the start pixel inside the picture, and the negated form refuses NaN
    // too.
    if (!(point.x >= 0.0f && point.x < 1.0f && point.y >= 0.0f && point.y < 1.0f))
        return {"the point " + std::to_string(point.x) + "," + std::to_string(point.y) +
                " lies outside the picture (shares of its width and height from 0 up to 1)"};
    const int width = picture.width();
    const int height = picture.height();
    // The point counts down from the top while the picture's rows count up from the bottom, hence
    // the flip: with height 100, a y of 0.25 is row 74.
    const glm::ivec2 start(static_cast<int>(point.x * static_cast<float>(width)),
                           height - 1 - static_cast<int>(point.y * static_cast<float>(height)));
    const std::string where = "the strip at " + std::to_string(start.x) + "," +
                              std::to_string(height - 1 - start.y) + " (from the top left)";
    const glm::u8vec4 seed = picture.at(start.x, start.y);
    // Pixels are compared with this starting colour and not with their neighbour, so a slow
    // gradient cannot lead the patch away to another colour.
    const glm::ivec3 colour(seed.r, seed.g, seed.b);
    std::vector<bool> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
    std::vector<glm::ivec2> open{start};
    // Pixels are marked when pushed, not when popped, so none enters the stack twice and the patch
    // count stays exact.
    seen[static_cast<std::size_t>(start.y) * width + start.x] = true;
    std::size_t patch = 0;
    // An explicit stack replaces recursion, so a patch of many thousands of pixels does not
    // exhaust the call stack.
    while (!open.empty()) {
        const glm::ivec2 at = open.back();
        open.pop_back();
        ++patch;
        // Reaching any edge is success. This test must stay ahead of the neighbour loop: it
        // guarantees that the pixel has all four neighbours, so neither the index nor at() leaves
        // the picture.
        if (at.x == 0 || at.y == 0 || at.x == width - 1 || at.y == height - 1) return {};
        // No diagonals: two areas that touch only at a corner count as separate.
        for (const glm::ivec2 step :
             {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
            const glm::ivec2 next = at + step;
            const std::size_t index = static_cast<std::size_t>(next.y) * width + next.x;
            if (seen[index] || !near(picture.at(next.x, next.y), colour)) continue;
            seen[index] = true;
            open.push_back(next);
        }
    }
    return {where + " stops within the view: its colour covers " + std::to_string(patch) +
            " pixels round it and none at the picture's edge"};
}

std::vector<std::string> PictureCheck::check(const engine::PixelBuffer& picture,
                                             const nlohmann::json& snapshot,
                                             const std::vector<std::string>& names) {
    std::vector<std::string> complaints = wholePicture(picture);
    // An empty picture already has its complaint, and the checks below would only add noise.
    if (picture.empty()) return complaints;
    // A snapshot without a size yields a null value, which never equals the array below, so it is
    // reported as a mismatch.
    const auto size =
        snapshot.contains("screen") ? snapshot["screen"].value("size", nlohmann::json()) : nlohmann::json();
    if (size != nlohmann::json::array({picture.width(), picture.height()}))
        complaints.push_back("the picture is " + std::to_string(picture.width()) + "x" +
                             std::to_string(picture.height()) + " but the snapshot's screen is " +
                             size.dump());
    // All names are checked even after a complaint, so one run shows every faulty object in the
    // order given.
    for (const std::string& name : names)
        for (std::string& complaint : widget(picture, snapshot, name))
            complaints.push_back(std::move(complaint));
    return complaints;
}

}  // namespace screencheck
