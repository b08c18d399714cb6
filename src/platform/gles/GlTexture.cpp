/*
 * Owns one GL texture from upload to deletion, so a GL context must be current at both ends.
 */
#include "platform/gles/GlTexture.h"

namespace engine {

GlTexture::GlTexture(int width, int height, const std::uint8_t* rgba, bool smooth) : size_(width, height) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

GlTexture::~GlTexture() {
    glDeleteTextures(1, &texture_);
}

void GlTexture::bind(GLenum unit) const {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace engine
