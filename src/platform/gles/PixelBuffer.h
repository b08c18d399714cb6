#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

// A frame read back from the screen: RGBA bytes, rows from the bottom up as GL gives them, so that
// at(x, y) takes the same bottom-left pixel coordinates as screen points.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, std::vector<std::uint8_t> bottomUpRgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<std::uint8_t>& bottomUp() const { return pixels_; }
    // Rows from the top down, as image files hold them.
    std::vector<std::uint8_t> topDown() const;

    // The pixel at (x, y) from the bottom left; transparent black outside.
    glm::u8vec4 at(int x, int y) const;
    glm::u8vec4 at(glm::vec2 point) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
