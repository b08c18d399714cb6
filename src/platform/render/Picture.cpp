/*
 * Stores an image as a flat byte array, four bytes per pixel, row by row from the top. generate()
 * walks the pixel centres and passes each shader colour to set(), which converts it through
 * toByte(). Reads and writes use the same index formula and bounds check.
 */
#include "platform/render/Picture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t toByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    return static_cast<std::uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
}
}  // namespace

// The buffer is sized from the clamped members, which relies on their being declared before
// pixels_.
Picture::Picture(int width, int height)
    : width_(std::clamp(width, 0, MaxSide)),
      height_(std::clamp(height, 0, MaxSide)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Picture Picture::generate(int width, int height, const Shader& shader) {
    Picture picture(width, height);
    if (picture.empty()) return picture;
    // For 200 x 100 a pixel is 0.01 wide: x runs from -0.995 to 0.995 and y from 0.495 down to
    // -0.495.
    const float pixel = 2.0f / static_cast<float>(std::max(picture.width_, picture.height_));
    const glm::vec2 halfSize = glm::vec2(picture.width_, picture.height_) * 0.5f;
    for (int y = 0; y < picture.height_; ++y) {
        for (int x = 0; x < picture.width_; ++x) {
            // Square pixels: the longer side spans -1..1.
            const glm::vec2 p((static_cast<float>(x) + 0.5f - halfSize.x) * pixel,
                              (halfSize.y - static_cast<float>(y) - 0.5f) * pixel);
            picture.set(x, y, shader(p, pixel));
        }
    }
    return picture;
}

void Picture::setBorder(int pixels) {
    // A 100 x 60 picture allows at most 30, so opposite borders cannot overlap.
    border_ = std::clamp(pixels, 0, std::min(width_, height_) / 2);
}

glm::u8vec4 Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Picture::set(int x, int y, glm::vec4 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
    for (int c = 0; c < 4; ++c) pixels_[i + c] = toByte(color[c]);
}

}  // namespace engine
