/*
 * Builds, binds and frees the GL buffers of an off-screen target whose colour ends up in one
 * texture. resize makes them, bindForDrawing selects the framebuffer to draw into, and resolve
 * copies multisampled colour into the texture when there is any. A sample count of 0 in samples_
 * means that the texture is drawn into directly. A frame needs resize to have returned true, then
 * bindForDrawing, the drawing, and resolve before the texture is read.
 */
#include "platform/gles/GlRenderTarget.h"

#include <algorithm>
#include <glm/common.hpp>
#include <string>

#include "platform/system/Log.h"

namespace engine {

GlRenderTarget::~GlRenderTarget() {
    release();
}

// GL ignores the name 0 in these deletions, so this works on a target that was never made, or made
// without the multisampled pair.
void GlRenderTarget::release() {
    glDeleteFramebuffers(1, &multisampledFramebuffer_);
    glDeleteRenderbuffers(1, &multisampledColor_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &colorTexture_);
    glDeleteFramebuffers(1, &resolvedFramebuffer_);
    // Zeroed names let release run again harmlessly, and make the unchanged test in resize fail
    // until new buffers exist.
    multisampledFramebuffer_ = multisampledColor_ = depth_ = colorTexture_ = resolvedFramebuffer_ = 0;
    size_ = glm::ivec2(0);
}

bool GlRenderTarget::resize(glm::ivec2 size, int samples) {
    size = glm::max(size, glm::ivec2(1));
    if (samples >= 2) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // With 8 samples asked for and a driver limit of 4, this gives 4; a result below 2 then
        // becomes 0, the single form for no multisampling that the comparisons below rely on.
        samples = std::min(samples, static_cast<int>(maxSamples));
    }
    if (samples < 2) samples = 0;
    if (size == size_ && samples == samples_ && resolvedFramebuffer_) return true;
    // Returning before release() leaves a target made earlier for another size intact.
    if (size == refusedSize_ && samples == refusedSamples_) return false;
    release();
    size_ = size;
    samples_ = samples;

    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &resolvedFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);

    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    if (samples_) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenRenderbuffers(1, &multisampledColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampledColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size.x, size.y);
        glGenFramebuffers(1, &multisampledFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampledFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampledColor_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    }
    // Depth goes to whichever framebuffer was bound last: the multisampled one with samples,
    // otherwise the one holding the texture. Its storage has the same sample count as the colour
    // beside it, which a complete framebuffer requires.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        release();
        // The local size is stored because release() has just cleared size_.
        refusedSize_ = size;
        refusedSamples_ = samples;
        Log::line("renderer: the driver refuses an off-screen target of " + std::to_string(size.x) + " x " +
                  std::to_string(size.y) + "; the world is drawn straight on screen");
    }
    return complete;
}

void GlRenderTarget::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ ? multisampledFramebuffer_ : resolvedFramebuffer_);
    glViewport(0, 0, size_.x, size_.y);
}

void GlRenderTarget::resolve() const {
    if (samples_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampledFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFramebuffer_);
        // A multisampled blit cannot scale, so both rectangles are the same. Only colour is
        // copied; depth stays behind.
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
