#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/sdl/GlApi.h"
#include "platform/sdl/GlProgram.h"

namespace engine {

// Collects UI quads in draw order and draws runs of quads that share a texture and blending in one
// call. Fills are cut in the fragment shader, so partly filled images batch like any other; opaque
// quads are drawn without blending, which saves software rasterisers reading the screen back.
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
    struct Quad {
        glm::vec2 corner0{0.0f};
        glm::vec2 corner1{0.0f};
        glm::vec2 uv0{0.0f, 1.0f};
        glm::vec2 uv1{1.0f, 0.0f};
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
        float fill[4];
    };
    void flush();

    GlProgram program_;
    GLint screen_, texture_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::vector<Vertex> vertices_;
    GLuint boundTexture_ = 0;
    bool blending_ = true;
    int drawCalls_ = 0;
};

}  // namespace engine
