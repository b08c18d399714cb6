#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "platform/gles/GlApi.h"
#include "platform/gles/GlProgram.h"

namespace engine {

// Collects UI quads in draw order and draws runs of quads that share a texture, blending and program
// in one call. Fills along an axis are cut out of the quad itself, so they cost nothing per pixel;
// only radial fills are cut in a fragment shader of their own, made the first time one is drawn (a
// game may show none). Opaque quads are drawn without blending, which saves software rasterisers
// reading the screen back.
class GlUiBatch {
public:
    static constexpr int MaxQuads = 4096;  // per draw call

    // How a quad is cut: methods as Image::FillMethod (0 none, 1 horizontal, 2 vertical, 3 radial).
    struct Fill {
        int method = 0;
        float amount = 1.0f;
        int origin = 0;
        bool clockwise = true;
    };
    // A rectangle given by the screen points of its own (0,0) and (1,1) corners (mirrored when
    // reversed), the texture coordinates at those corners, and a colour multiplying the texture.
    // local0 and local1 place it within the widget it is part of (0..1 across), where the fill is cut.
    struct Quad {
        glm::vec2 corner0{0.0f};
        glm::vec2 corner1{0.0f};
        glm::vec2 uv0{0.0f, 1.0f};
        glm::vec2 uv1{1.0f, 0.0f};
        glm::vec2 local0{0.0f};
        glm::vec2 local1{1.0f};
        glm::vec4 color{1.0f};
        Fill fill;
        bool opaque = false;  // every pixel it draws covers what is below: no blending needed
    };

    explicit GlUiBatch(GlApi api);
    GlUiBatch(const GlUiBatch&) = delete;
    GlUiBatch& operator=(const GlUiBatch&) = delete;
    ~GlUiBatch();

    // Starts a frame on a screen of that many pixels, drawing over what is there.
    void begin(glm::vec2 screen);
    void add(GLuint texture, const Quad& quad);
    // Draws what is left and restores the state it changed.
    void end();
    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        float position[2];
        float uv[2];
        std::uint8_t color[4];
        float local[2];
        float fill[3];
    };
    // A program and the uniforms every quad program has.
    struct Program {
        Program(GlApi api, const char* name, const char* vertexBody, const char* fragmentBody);
        GlProgram program;
        GLint screen, texture;
    };
    void push(const Quad& quad);
    void flush();
    // The program for the quads collected, set up for this frame's screen.
    const Program& runProgram();

    GlApi api_;
    Program plain_;
    std::optional<Program> radial_;
    glm::vec2 screen_{1.0f};
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::vector<Vertex> vertices_;
    GLuint boundTexture_ = 0;
    bool blending_ = true;
    bool radialRun_ = false;  // the quads collected are cut radially
    int drawCalls_ = 0;
};

}  // namespace engine
