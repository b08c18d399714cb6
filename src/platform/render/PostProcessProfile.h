#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The colour grading applied to the rendered world (not to the UI), in this order: exposure, contrast
// around mid grey, saturation, tint, clamped to 0..1, then darkened towards the corners by the
// vignette (as a lens would darken the picture it shows). The defaults change nothing.
struct PostProcessProfile {
    float exposure = 1.0f;    // brightness factor
    float contrast = 1.0f;    // 1 unchanged, 0 flat grey, above 1 stronger
    float saturation = 1.0f;  // 1 unchanged, 0 grey
    glm::vec3 tint{1.0f};     // multiplies each channel
    float vignette = 0.0f;    // 0 none .. 1 corners fully dark

    // Distance from the centre of the screen (0) to its corners (1) where the vignette starts and ends.
    static constexpr float VignetteStart = 0.35f;
    static constexpr float VignetteEnd = 1.0f;

    // The profile as seen at that weight: 0 neutral, 1 this profile, linear between.
    PostProcessProfile weighted(float weight) const;
    // The graded colour of a pixel whose colour is rgb, at uv (0..1 across the screen, 0.5 the centre).
    glm::vec3 apply(glm::vec3 rgb, glm::vec2 uv) const;
    // Every step before the clamp is affine, so together they are one map: colorMatrix() · rgb +
    // colorOffset(). The renderer grades with it, clamps, then multiplies by vignetteFactor(uv).
    glm::mat3 colorMatrix() const;
    glm::vec3 colorOffset() const;
    float vignetteFactor(glm::vec2 uv) const;
    // Grading with this profile changes nothing.
    bool isNeutral() const { return *this == PostProcessProfile{}; }

    bool operator==(const PostProcessProfile&) const = default;
};

}  // namespace engine
