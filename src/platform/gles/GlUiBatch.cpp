/*
 * Turns UI quads into indexed triangles and ends a draw call only when the next quad cannot join
 * the current run. A quad goes through add, which cuts straight fills and compares the quad's
 * state with the run's, then push, which writes its four vertices; flush uploads the run and draws
 * it with the program runProgram picks. Calls to add belong between begin and end, because flush
 * relies on the vertex array and vertex buffer that begin leaves bound.
 */
#include "platform/gles/GlUiBatch.h"

#include <algorithm>
#include <cstddef>
#include <glm/common.hpp>

#include "platform/gles/GlShaders.h"

namespace engine {

namespace {
std::uint8_t channelByte(float channel) {
    // The negated test sends NaN to 0 as well. Adding 0.5 rounds to the nearest byte: 0.5 becomes
    // 127.5 + 0.5 = 128.
    if (!(channel > 0.0f)) return 0;
    return static_cast<std::uint8_t>(std::min(channel, 1.0f) * 255.0f + 0.5f);
}

template <class Member>
void attribute(GLuint location, GLint count, GLenum type, GLboolean normalised, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // The offset refers to whichever buffer is bound to GL_ARRAY_BUFFER at this moment. Member is
    // the whole vertex struct, since its size serves as the stride.
    glVertexAttribPointer(location, count, type, normalised, static_cast<GLsizei>(sizeof(Member)),
                          reinterpret_cast<const void*>(offset));
}

constexpr int Horizontal = 1;
constexpr int Vertical = 2;
constexpr int Radial = 3;

// A quad filled along an axis cut down to its filled part; false when none of it is filled.
bool cutAlongAxis(GlUiBatch::Quad& quad) {
    const int axis = quad.fill.method == Horizontal ? 0 : 1;
    // The filled stretch of the widget, from the origin's side.
    const float amount = glm::clamp(quad.fill.amount, 0.0f, 1.0f);
    // With an amount of 0.25, origin 1 keeps 0.75 to 1 and any other origin keeps 0 to 0.25.
    const float keptFrom = quad.fill.origin == 1 ? 1.0f - amount : 0.0f;
    const float keptTo = quad.fill.origin == 1 ? 1.0f : amount;
    const float from = quad.local0[axis], to = quad.local1[axis];
    if (!(to > from)) return false;
    // These are shares of this quad, not of the widget. A piece from 0.2 to 0.8 with 0 to 0.5 kept
    // gets t0 = 0 and t1 = 0.3 / 0.6 = 0.5, so its first half survives; a piece wholly outside
    // ends with t1 <= t0.
    const float t0 = std::max((keptFrom - from) / (to - from), 0.0f);
    const float t1 = std::min((keptTo - from) / (to - from), 1.0f);
    if (!(t1 > t0)) return false;
    const auto cut = [axis, t0, t1](glm::vec2& a, glm::vec2& b) {
        // Both ends are worked out before either is written, as each depends on both old values.
        const float start = glm::mix(a[axis], b[axis], t0), end = glm::mix(a[axis], b[axis], t1);
        a[axis] = start;
        b[axis] = end;
    };
    cut(quad.corner0, quad.corner1);
    cut(quad.uv0, quad.uv1);
    cut(quad.local0, quad.local1);
    // The geometry now carries the cut, so the quad can share a run with unfilled ones.
    quad.fill.method = 0;
    return true;
}
}  // namespace

GlUiBatch::Program::Program(GlApi api, const char* name, const char* vertexBody, const char* fragmentBody)
    : program(api, name, vertexBody, fragmentBody),
      screen(program.uniform("uScreen")),
      texture(program.uniform("uTexture")) {}

GlUiBatch::GlUiBatch(GlApi api) : api_(api), plain_(api, "ui", GlShaders::UiVertex, GlShaders::UiFragment) {
    vertices_.reserve(static_cast<std::size_t>(MaxQuads) * 4);
    std::vector<std::uint16_t> indices;
    indices.reserve(static_cast<std::size_t>(MaxQuads) * 6);
    for (int quad = 0; quad < MaxQuads; ++quad) {
        // The highest index is 4095 * 4 + 3 = 16383, which fits 16 bits; a larger MaxQuads must
        // keep within that range.
        const auto first = static_cast<std::uint16_t>(quad * 4);
        for (const int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<std::uint16_t>(first + corner));
    }
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers this binding, so it must be made while that array is bound; flush
    // then draws without binding the indices again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    attribute<Vertex>(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
    attribute<Vertex>(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
    attribute<Vertex>(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
    attribute<Vertex>(3, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, local));
    attribute<Vertex>(4, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, fill));
    glBindVertexArray(0);
}

GlUiBatch::~GlUiBatch() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlUiBatch::begin(glm::vec2 screen) {
    drawCalls_ = 0;
    vertices_.clear();
    boundTexture_ = 0;
    blending_ = true;
    radialRun_ = false;
    screen_ = glm::max(screen, glm::vec2(1.0f));
    // The radial program may not exist yet; runProgram gives it the same uniforms when it makes
    // it.
    for (const Program* program : {&plain_, radial_ ? &*radial_ : nullptr}) {
        if (!program) continue;
        program->program.use();
        glUniform2f(program->screen, screen_.x, screen_.y);
        glUniform1i(program->texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target keeps its coverage: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

void GlUiBatch::add(GLuint texture, const Quad& quad) {
    Quad cut = quad;
    if ((quad.fill.method == Horizontal || quad.fill.method == Vertical) && !cutAlongAxis(cut)) return;
    const bool blending = !cut.opaque;
    const bool radial = cut.fill.method == Radial;
    if (texture != boundTexture_ || blending != blending_ || radial != radialRun_ ||
        vertices_.size() >= static_cast<std::size_t>(MaxQuads) * 4) {
        // The waiting quads must go out under the old texture, blending and program before these
        // fields change.
        flush();
        boundTexture_ = texture;
        blending_ = blending;
        radialRun_ = radial;
    }
    push(cut);
}

void GlUiBatch::push(const Quad& quad) {
    const std::uint8_t color[4] = {channelByte(quad.color.r), channelByte(quad.color.g),
                                   channelByte(quad.color.b), channelByte(quad.color.a)};
    const float fill[3] = {quad.fill.amount, static_cast<float>(quad.fill.origin),
                           quad.fill.clockwise ? 1.0f : 0.0f};
    // This order around the rectangle is what the index pattern 0, 1, 2, 0, 2, 3 expects.
    for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        const glm::vec2 position = glm::mix(quad.corner0, quad.corner1, corner);
        const glm::vec2 uv = glm::mix(quad.uv0, quad.uv1, corner);
        const glm::vec2 local = glm::mix(quad.local0, quad.local1, corner);
        vertices_.push_back({{position.x, position.y},
                             {uv.x, uv.y},
                             {color[0], color[1], color[2], color[3]},
                             {local.x, local.y},
                             {fill[0], fill[1], fill[2]}});
    }
}

const GlUiBatch::Program& GlUiBatch::runProgram() {
    if (!radialRun_) return plain_;
    if (!radial_) {
        radial_.emplace(api_, "ui radial", GlShaders::UiRadialVertex, GlShaders::UiRadialFragment);
        // The program can be made in the middle of a frame, after begin has set the others up, so
        // its uniforms are set here.
        radial_->program.use();
        glUniform2f(radial_->screen, screen_.x, screen_.y);
        glUniform1i(radial_->texture, 0);
    }
    return *radial_;
}

void GlUiBatch::flush() {
    if (vertices_.empty()) return;
    runProgram().program.use();
    glBindTexture(GL_TEXTURE_2D, boundTexture_);
    if (blending_)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    // A fresh store each time: the driver never waits for the draw that used the last one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Four vertices make six indices: two quads have 8 vertices and draw 12.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
}

void GlUiBatch::end() {
    flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
