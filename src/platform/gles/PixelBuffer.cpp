/*
 * Holds a frame's pixels, checked on construction against the stated size, and looks them up by
 * pixel or by point.
 */
#include "platform/gles/PixelBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelBuffer::PixelBuffer(int width, int height, std::vector<std::uint8_t> bottomUpRgba)
    : width_(width), height_(height), pixels_(std::move(bottomUpRgba)) {
    // A size that does not fit the bytes leaves an empty buffer, so at() needs no test beyond its
    // range check: 2 by 2 takes exactly 16 bytes.
    if (width_ <= 0 || height_ <= 0 ||
        pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
        width_ = height_ = 0;
        pixels_.clear();
    }
}

std::vector<std::uint8_t> PixelBuffer::topDown() const {
    std::vector<std::uint8_t> flipped(pixels_.size());
    const auto rowBytes = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels_.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes,
                    flipped.data() + static_cast<std::size_t>(height_ - 1 - y) * rowBytes);
    return flipped;
}

glm::u8vec4 PixelBuffer::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

glm::u8vec4 PixelBuffer::at(glm::vec2 point) const {
    // Floored first, as a plain cast rounds towards zero: -0.5 becomes -1 and reads as outside,
    // not as pixel 0.
    return at(static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(point.y)));
}

}  // namespace engine
