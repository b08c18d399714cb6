#include "platform/render/PostProcessProfile.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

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
    rgb = (rgb - 0.5f) * contrast + 0.5f;
    const float luma = glm::dot(rgb, LumaWeights);
    rgb = glm::mix(glm::vec3(luma), rgb, saturation);
    rgb *= tint;
    return glm::clamp(rgb, 0.0f, 1.0f) * vignetteFactor(uv);
}

glm::mat3 PostProcessProfile::colorMatrix() const {
    // Saturation keeps s of each channel and adds (1 - s) of the luma to every channel.
    const glm::mat3 saturate =
        glm::mat3(saturation) + glm::outerProduct(glm::vec3(1.0f), LumaWeights) * (1.0f - saturation);
    const glm::mat3 tinted(glm::vec3(tint.r, 0, 0), glm::vec3(0, tint.g, 0), glm::vec3(0, 0, tint.b));
    return tinted * saturate * (contrast * exposure);
}

glm::vec3 PostProcessProfile::colorOffset() const {
    // Contrast pivots on mid grey; saturation leaves grey alone, so only the tint acts on the shift.
    return tint * (0.5f * (1.0f - contrast));
}

float PostProcessProfile::vignetteFactor(glm::vec2 uv) const {
    // 0 at the centre, 1 in the corners, whatever the screen's shape.
    const float distance = glm::length((uv - 0.5f) * 2.0f) / 1.41421356f;
    return 1.0f - vignette * smoothStep(VignetteStart, VignetteEnd, distance);
}

}  // namespace engine
