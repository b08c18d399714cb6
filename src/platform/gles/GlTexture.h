#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

// A 2D RGBA texture (8 bits a channel; ES has no BGRA upload). Rows go up in the order given.
class GlTexture {
public:
    // Uploads width × height RGBA pixels; smooth picks linear filtering, else nearest.
    GlTexture(int width, int height, const std::uint8_t* rgba, bool smooth = true);
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    ~GlTexture();

    GLuint id() const { return texture_; }
    glm::ivec2 size() const { return size_; }
    std::size_t bytes() const {
        return static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * 4;
    }
    void bind(GLenum unit = GL_TEXTURE0) const;

private:
    GLuint texture_ = 0;
    glm::ivec2 size_{0};
};

}  // namespace engine
