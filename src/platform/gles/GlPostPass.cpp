#include "platform/gles/GlPostPass.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>
#include <vector>

#include "platform/gles/GlShaders.h"

namespace engine {

namespace {
using Corners = std::vector<float>;
using Indices = std::vector<std::uint16_t>;

void addQuad(Indices& indices, std::size_t a, std::size_t b, std::size_t c, std::size_t d) {
    // a b c d go round the quad the same way as the grid's cells.
    for (const std::size_t at : {a, b, c, a, c, d}) indices.push_back(static_cast<std::uint16_t>(at));
}

// The screen as a grid of cells (uv 0..1 across it).
void addGrid(Corners& corners, Indices& indices) {
    for (int row = 0; row <= GlPostPass::GridRows; ++row)
        for (int column = 0; column <= GlPostPass::GridColumns; ++column)
            corners.insert(corners.end(), {static_cast<float>(column) / GlPostPass::GridColumns,
                                           static_cast<float>(row) / GlPostPass::GridRows});
    constexpr int stride = GlPostPass::GridColumns + 1;
    for (int row = 0; row < GlPostPass::GridRows; ++row)
        for (int column = 0; column < GlPostPass::GridColumns; ++column) {
            const std::size_t at = static_cast<std::size_t>(row * stride + column);
            addQuad(indices, at, at + 1, at + stride + 1, at + stride);
        }
}

// How far from the centre a ring of the vignette's bands lies, as the vignette measures it (1 is a
// corner): evenly from where the vignette starts to where it ends, and then one last ring far enough
// out that its straight sides still pass beyond the corners.
float ringReach(int ring) {
    if (ring > GlPostPass::RingBands)
        return 1.0f / std::cos(std::numbers::pi_v<float> / GlPostPass::RingSegments);
    const float share = static_cast<float>(ring) / GlPostPass::RingBands;
    return PostProcessProfile::VignetteStart +
           (PostProcessProfile::VignetteEnd - PostProcessProfile::VignetteStart) * share;
}

// Rings about the centre where the vignette darkens; it is worked out at their corners and blended
// across each band between two rings.
void addRings(Corners& corners, Indices& indices) {
    constexpr int rings = GlPostPass::RingBands + 2;
    constexpr int segments = GlPostPass::RingSegments;
    const std::size_t first = corners.size() / 2;
    for (int ring = 0; ring < rings; ++ring) {
        // Half the diagonal of the uv square: a reach of 1.
        const float radius = ringReach(ring) * std::numbers::sqrt2_v<float> / 2.0f;
        for (int segment = 0; segment < segments; ++segment) {
            // Starting at 45° puts a corner of the outer rings on each corner of the screen.
            const float angle =
                std::numbers::pi_v<float> * (0.25f + 2.0f * static_cast<float>(segment) / segments);
            corners.insert(corners.end(), {0.5f + radius * std::cos(angle), 0.5f + radius * std::sin(angle)});
        }
    }
    const auto at = [first](int ring, int segment) {
        return first + static_cast<std::size_t>(ring * segments + segment % segments);
    };
    for (int ring = 0; ring + 1 < rings; ++ring)
        for (int segment = 0; segment < segments; ++segment)
            addQuad(indices, at(ring, segment), at(ring + 1, segment), at(ring + 1, segment + 1),
                    at(ring, segment + 1));
}
}  // namespace

GlPostPass::GlPostPass(GlApi api, bool offScreenWorld)
    : api_(api),
      vignetteProgram_(api, "vignette", GlShaders::VignetteVertex, GlShaders::ColorFragment),
      overlayVignette_(vignetteProgram_.uniform("uVignette")),
      overlayRange_(vignetteProgram_.uniform("uVignetteRange")),
      overlayWhite_(vignetteProgram_.uniform("uWhite")) {
    // A world always drawn straight on screen never needs the full pass: its program is not made.
    if (offScreenWorld) grading_.emplace(api);
    Corners corners;
    Indices indices;
    addGrid(corners, indices);
    indexCount_ = static_cast<GLsizei>(indices.size());
    addRings(corners, indices);
    ringIndexCount_ = static_cast<GLsizei>(indices.size()) - indexCount_;
    static_assert((GridRows + 1) * (GridColumns + 1) + (RingBands + 2) * RingSegments <= 65536,
                  "the corners are counted in 16 bits");

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

GlPostPass::~GlPostPass() {
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlPostPass::setVignette(GLint strength, GLint range, const PostProcessProfile& profile) const {
    glUniform1f(strength, profile.vignette);
    glUniform2f(range, PostProcessProfile::VignetteStart, PostProcessProfile::VignetteEnd);
}

GlPostPass::Grading::Grading(GlApi api)
    : program(api, "post", GlShaders::PostVertex, GlShaders::PostFragment),
      scene(program.uniform("uScene")),
      grade(program.uniform("uGrade")),
      offset(program.uniform("uOffset")),
      vignette(program.uniform("uVignette")),
      vignetteRange(program.uniform("uVignetteRange")) {}

void GlPostPass::draw(GLuint sceneTexture, const PostProcessProfile& profile) {
    if (!grading_) grading_.emplace(api_);
    const Grading& grading = *grading_;
    grading.program.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    glUniform1i(grading.scene, 0);
    const glm::mat3 grade = profile.colorMatrix();
    const glm::vec3 offset = profile.colorOffset();
    glUniformMatrix3fv(grading.grade, 1, GL_FALSE, glm::value_ptr(grade));
    glUniform3fv(grading.offset, 1, glm::value_ptr(offset));
    setVignette(grading.vignette, grading.vignetteRange, profile);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(vertexArray_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
}

void GlPostPass::drawVignette(const PostProcessProfile& profile) {
    if (!(profile.vignette > 0.0f)) return;
    vignetteProgram_.use();
    setVignette(overlayVignette_, overlayRange_, profile);
    glUniform4f(overlayWhite_, 1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Colours times the shade; the alpha on screen stays as it is.
    glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
    glBindVertexArray(vertexArray_);
    glDrawElements(
        GL_TRIANGLES, ringIndexCount_, GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(indexCount_) * sizeof(std::uint16_t)));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
