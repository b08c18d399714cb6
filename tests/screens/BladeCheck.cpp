/*
 * Compares a frame with a second one taken without the blade, inside the rectangle that the
 * snapshot names. check() runs its tests from cheapest to dearest and stops at the first that
 * fails, so it returns one message at most. The size test has to come before coveredShare(), which
 * takes its bounds from the first picture and reads both at the same coordinates.
 */
#include "BladeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/common.hpp>

namespace screencheck {

std::optional<double> BladeCheck::coveredShare(const engine::PixelBuffer& withBlade,
                                               const engine::PixelBuffer& without, const engine::Rect& rect) {
    // Rounding outward takes in pixels the rectangle only touches: 10.2 to 12.1 becomes columns
    // 10, 11 and 12. Clamping to the picture keeps at() within its bounds.
    const int x0 = std::max(0, static_cast<int>(std::floor(rect.min.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(rect.min.y)));
    const int x1 = std::min(withBlade.width(), static_cast<int>(std::ceil(rect.max.x)));
    const int y1 = std::min(withBlade.height(), static_cast<int>(std::ceil(rect.max.y)));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    long changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::u8vec4 a = withBlade.at(x, y), b = without.at(x, y);
            // The channels are promoted to int before subtracting, so a negative difference
            // survives until abs(). The largest of the three counts, not their sum, and alpha is
            // left out.
            const int difference = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (difference > ChangeLevel) ++changed;
        }
    // Divided by the clipped area, so a part of the rectangle beyond the screen does not lower the
    // share.
    return static_cast<double>(changed) / (static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0));
}

std::optional<engine::Rect> BladeCheck::rectOf(const nlohmann::json& snapshot) {
    if (!snapshot.contains("blade") || !snapshot["blade"].is_object() || !snapshot["blade"].contains("rect"))
        return std::nullopt;
    const nlohmann::json& r = snapshot["blade"]["rect"];
    if (!r.is_array() || r.size() != 4 ||
        !std::all_of(r.begin(), r.end(), [](const nlohmann::json& v) { return v.is_number(); }))
        return std::nullopt;
    return engine::Rect{{r[0].get<float>(), r[1].get<float>()}, {r[2].get<float>(), r[3].get<float>()}};
}

std::vector<std::string> BladeCheck::check(const engine::PixelBuffer& withBlade,
                                           const nlohmann::json& snapshot,
                                           const engine::PixelBuffer& without) {
    if (withBlade.width() != without.width() || withBlade.height() != without.height())
        return {"the two pictures differ in size"};
    const std::optional<engine::Rect> rect = rectOf(snapshot);
    if (!rect) return {"no blade rectangle of four numbers in the snapshot"};
    const glm::vec2 size = rect->size();
    // Put as a negation so that a NaN size is refused as well.
    if (!(size.x > 0.0f && size.y > 0.0f)) return {"the blade rectangle is empty"};
    const glm::vec2 screen(static_cast<float>(withBlade.width()), static_cast<float>(withBlade.height()));
    // The outer max turns a negative extent into 0; without it a rectangle off screen on both axes
    // would give two negatives and a positive area.
    const glm::vec2 seen =
        glm::max(glm::min(rect->max, screen) - glm::max(rect->min, glm::vec2(0.0f)), glm::vec2(0.0f));
    if (seen.x * seen.y < MinOnScreen * size.x * size.y) return {"the blade is not in sight"};
    const std::optional<double> share = coveredShare(withBlade, without, *rect);
    if (!share) return {"the blade rectangle holds no pixel"};
    if (*share < MinShare || *share > MaxShare)
        return {"the blade covers " + std::to_string(*share) + " of its rectangle, not " +
                std::to_string(MinShare) + " .. " + std::to_string(MaxShare)};
    return {};
}

}  // namespace screencheck
