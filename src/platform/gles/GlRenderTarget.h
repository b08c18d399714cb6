#pragma once

#include <epoxy/gl.h>

#include <glm/vec2.hpp>

namespace engine {

// An off-screen colour and depth target the world is drawn into before post-processing, read back
// as a texture. With multisampling the world is drawn into multisampled buffers and resolved into
// the texture.
class GlRenderTarget {
public:
    GlRenderTarget() = default;
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;
    ~GlRenderTarget();

    // Makes the buffers that size with that many samples (0 or 1: none); nothing when unchanged.
    // False when the driver cannot complete the target (the caller then draws without it); a refused
    // size is not tried again until another is asked for.
    bool resize(glm::ivec2 size, int samples);
    // Binds the buffers to draw into, with the viewport over them.
    void bindForDrawing() const;
    // Makes what was drawn readable through texture().
    void resolve() const;
    GLuint texture() const { return colorTexture_; }
    glm::ivec2 size() const { return size_; }
    int samples() const { return samples_; }

private:
    void release();

    glm::ivec2 size_{0};
    int samples_ = 0;
    glm::ivec2 refusedSize_{0};
    int refusedSamples_ = -1;
    GLuint resolvedFramebuffer_ = 0;
    GLuint colorTexture_ = 0;
    GLuint depth_ = 0;
    GLuint multisampledFramebuffer_ = 0;
    GLuint multisampledColor_ = 0;
};

}  // namespace engine
