#pragma once

#include <optional>

#include "platform/gles/GlApi.h"
#include "platform/gles/GlProgram.h"
#include "platform/render/PostProcessProfile.h"

namespace engine {

// The colour grading of a profile, two ways: the full pass copies an off-screen picture of the world
// onto the bound target through the whole grading; the vignette pass darkens what the bound target
// holds by the vignette alone (for a world whose colours were graded as it was drawn).
class GlPostPass {
public:
    // Cells of the grid the screen is drawn as (the vignette is exact at their corners).
    static constexpr int GridColumns = 24;
    static constexpr int GridRows = 40;
    // The vignette alone is drawn as rings around the centre, from where it starts to beyond the
    // corners: few long triangles cost the software rasteriser far less than the grid's many cells.
    static constexpr int RingBands = 8;
    static constexpr int RingSegments = 32;

    // offScreenWorld: whether the world may be drawn off screen (the full pass is then made at once).
    GlPostPass(GlApi api, bool offScreenWorld);
    GlPostPass(const GlPostPass&) = delete;
    GlPostPass& operator=(const GlPostPass&) = delete;
    ~GlPostPass();

    // Draws the texture over the whole viewport, graded.
    void draw(GLuint sceneTexture, const PostProcessProfile& profile);
    // Multiplies the viewport by the profile's vignette; nothing without one.
    void drawVignette(const PostProcessProfile& profile);

private:
    void setVignette(GLint strength, GLint range, const PostProcessProfile& profile) const;

    // The full pass's program and where its settings go.
    struct Grading {
        explicit Grading(GlApi api);
        GlProgram program;
        GLint scene, grade, offset, vignette, vignetteRange;
    };

    GlApi api_;
    std::optional<Grading> grading_;
    GlProgram vignetteProgram_;
    GLint overlayVignette_, overlayRange_, overlayWhite_;
    GLuint vertexArray_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei indexCount_ = 0;
    GLsizei ringIndexCount_ = 0;  // after the full grid's indices
};

}  // namespace engine
