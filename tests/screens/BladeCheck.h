#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/gles/PixelBuffer.h"
#include "platform/ui/Rect.h"

namespace screencheck {

// Whether the sickle reads as a blade from the camera: of the rectangle the snapshot gives round it
// ("blade" section: the box round its outline as the camera sees it), the blade must cover a
// sensible share, told by comparing the frame with one of the same view once the blade has gone. A
// blade seen edge-on covers a sliver of its box; a slab or a blob fills nearly all of it.
class BladeCheck {
public:
    // A pixel shows the blade when a channel differs from the view without it by more than this.
    static constexpr int ChangeLevel = 30;
    static constexpr double MinShare = 0.25;
    static constexpr double MaxShare = 0.85;
    // At least this share of the rectangle must lie on screen for the blade to be judged.
    static constexpr double MinOnScreen = 0.9;

    // The share of the rectangle where the two pictures differ; none when it holds no pixel.
    static std::optional<double> coveredShare(const engine::PixelBuffer& withBlade,
                                              const engine::PixelBuffer& without, const engine::Rect& rect);
    // The rectangle the snapshot gives for the blade, or why there is none.
    static std::optional<engine::Rect> rectOf(const nlohmann::json& snapshot);
    // What is wrong; empty when the blade reads as one.
    static std::vector<std::string> check(const engine::PixelBuffer& withBlade,
                                          const nlohmann::json& snapshot, const engine::PixelBuffer& without);
};

}  // namespace screencheck
