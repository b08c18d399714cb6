/*
 * Grades a colour through exposure, contrast, saturation, tint and vignette, in that order, and
 * blends a whole profile towards the neutral one.
 */
#include "platform/PostProcessProfile.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

namespace {
constexpr glm::vec3 LumaWeights{0.2126f, 0.7152f, 0.0722f};

float smoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

PostProcessProfile PostProcessProfile::weighted(float weight) const {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    // A default-constructed profile serves as neutral: weight 0 gives it, weight 1 gives this
    // profile.
    const PostProcessProfile neutral;
    PostProcessProfile mixed;
    mixed.exposure = glm::mix(neutral.exposure, exposure, w);
    mixed.contrast = glm::mix(neutral.contrast, contrast, w);
    mixed.saturation = glm::mix(neutral.saturation, saturation, w);
    mixed.tint = glm::mix(neutral.tint, tint, w);
    mixed.vignette = glm::mix(neutral.vignette, vignette, w);
    return mixed;
}

glm::vec3 PostProcessProfile::apply(glm::vec3 rgb, glm::vec2 uv) const {
    rgb *= exposure;
    // Contrast pivots on 0.5: at contrast 2, 0.75 becomes 1.0 and 0.5 stays.
    rgb = (rgb - 0.5f) * contrast + 0.5f;
    const float luma = glm::dot(rgb, LumaWeights);
    rgb = glm::mix(glm::vec3(luma), rgb, saturation);
    rgb *= tint;
    // 0 at the centre, 1 in the corners, whatever the screen's shape.
    const float distance = glm::length((uv - 0.5f) * 2.0f) / 1.41421356f;
    rgb *= 1.0f - vignette * smoothStep(VignetteStart, VignetteEnd, distance);
    // Clamping waits until the end, so a value pushed above 1 can still be brought back by the
    // tint or vignette.
    return glm::clamp(rgb, 0.0f, 1.0f);
}

}  // namespace engine
