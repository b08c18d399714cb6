/*
 * Draws a scene texture through the colour and vignette uniforms, or lays the vignette alone over
 * what is already drawn. The constructor builds one grid of corners over the unit square and one
 * index buffer with two ranges: first every cell, then a second copy of just the cells the
 * vignette reaches. draw() uses the first range and drawVignette() the second, so indexCount_ is
 * both the length of the first and the start of the second.
 */
#include "platform/sdl/GlPostPass.h"

#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/sdl/GlShaders.h"

namespace engine {

namespace {
// Whether any corner of the cell lies where the vignette darkens.
bool reachedByVignette(int column, int row) {
    // The ring of cells is chosen once, from this one profile, and drawVignette() then uses it for
    // whatever profile it is given.
    const PostProcessProfile full{1.0f, 1.0f, 1.0f, glm::vec3(1.0f), 1.0f};
    for (const int dx : {0, 1})
        for (const int dy : {0, 1}) {
            const glm::vec2 uv(static_cast<float>(column + dx) / GlPostPass::GridColumns,
                               static_cast<float>(row + dy) / GlPostPass::GridRows);
            if (full.vignetteFactor(uv) < 1.0f) return true;
        }
    return false;
}
}  // namespace

GlPostPass::GlPostPass(GlApi api)
    : program_(api, "post", GlShaders::PostVertex, GlShaders::PostFragment),
      vignetteProgram_(api, "vignette", GlShaders::PostVertex, GlShaders::VignetteFragment),
      scene_(program_.uniform("uScene")),
      grade_(program_.uniform("uGrade")),
      offset_(program_.uniform("uOffset")),
      vignette_(program_.uniform("uVignette")),
      vignetteRange_(program_.uniform("uVignetteRange")),
      overlayVignette_(vignetteProgram_.uniform("uVignette")),
      overlayRange_(vignetteProgram_.uniform("uVignetteRange")) {
    std::vector<float> corners;
    // The bounds are inclusive because a row of n cells has n + 1 corners. Corners go in row by
    // row, which the index arithmetic in addCell relies on.
    for (int row = 0; row <= GridRows; ++row)
        for (int column = 0; column <= GridColumns; ++column)
            corners.insert(corners.end(),
                           {static_cast<float>(column) / GridColumns, static_cast<float>(row) / GridRows});
    std::vector<std::uint16_t> indices;
    constexpr int stride = GridColumns + 1;
    const auto addCell = [&](int column, int row) {
        // With a stride of 5, cell (2, 1) starts at corner 1 * 5 + 2 = 7 and gives the triangles
        // 7, 8, 13 and 7, 13, 12. Indices are 16 bits wide, so the grid may not have more than
        // 65536 corners.
        const auto at = static_cast<std::uint16_t>(row * stride + column);
        indices.insert(
            indices.end(),
            {at, static_cast<std::uint16_t>(at + 1), static_cast<std::uint16_t>(at + stride + 1), at,
             static_cast<std::uint16_t>(at + stride + 1), static_cast<std::uint16_t>(at + stride)});
    };
    for (int row = 0; row < GridRows; ++row)
        for (int column = 0; column < GridColumns; ++column) addCell(column, row);
    // Taken before the ring's cells are appended, so it counts the full grid alone.
    indexCount_ = static_cast<GLsizei>(indices.size());
    for (int row = 0; row < GridRows; ++row)
        for (int column = 0; column < GridColumns; ++column)
            if (reachedByVignette(column, row)) addCell(column, row);
    ringIndexCount_ = static_cast<GLsizei>(indices.size()) - indexCount_;

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &indices_);
    // The vertex array records this binding, which is why the draws bind only the vertex array.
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

// The locations must belong to the program in use, so use() comes first in both callers.
void GlPostPass::setVignette(GLint strength, GLint range, const PostProcessProfile& profile) const {
    glUniform1f(strength, profile.vignette);
    glUniform2f(range, PostProcessProfile::VignetteStart, PostProcessProfile::VignetteEnd);
}

void GlPostPass::draw(GLuint sceneTexture, const PostProcessProfile& profile) {
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    glUniform1i(scene_, 0);
    const glm::mat3 grade = profile.colorMatrix();
    const glm::vec3 offset = profile.colorOffset();
    // Not transposed: glm stores matrices by column, as GL expects.
    glUniformMatrix3fv(grade_, 1, GL_FALSE, glm::value_ptr(grade));
    glUniform3fv(offset_, 1, glm::value_ptr(offset));
    setVignette(vignette_, vignetteRange_, profile);
    // Each fragment replaces the pixel below, whatever its depth. Both states stay off afterwards,
    // so a later pass that needs them must enable them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(vertexArray_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
}

void GlPostPass::drawVignette(const PostProcessProfile& profile) {
    // The negated test also returns for a NaN strength.
    if (!(profile.vignette > 0.0f)) return;
    vignetteProgram_.use();
    setVignette(overlayVignette_, overlayRange_, profile);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Multiplies the screen by the fragment: 0.8 over 0.5 gives 0.4. A fragment of 1 changes
    // nothing, so cells the vignette does not reach can be left out.
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glBindVertexArray(vertexArray_);
    // With an element buffer bound, the last argument is an offset in bytes: after 600 grid
    // indices the ring starts at byte 1200.
    glDrawElements(
        GL_TRIANGLES, ringIndexCount_, GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(indexCount_) * sizeof(std::uint16_t)));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
