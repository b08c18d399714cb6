#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

// An RGBA image made in code (8 bits a channel, straight alpha), top row first as image files are.
class Picture {
public:
    static constexpr int MaxSide = 4096;

    // The colour (0..1) at a point of the picture: p runs from -1 to 1 on both axes, y up, 0 the
    // centre; pixel is the width of one pixel in those units, for anti-aliased edges.
    using Shader = std::function<glm::vec4(glm::vec2 p, float pixel)>;

    Picture() = default;
    // A transparent picture; sides are clamped to 0 .. MaxSide.
    Picture(int width, int height);
    // Runs the shader once at every pixel centre.
    static Picture generate(int width, int height, const Shader& shader);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Pixels at each edge that keep their size when an Image stretches the picture (its rounded
    // corners and rims); the middle stretches. 0, the default, stretches the whole picture.
    int border() const { return border_; }
    // Clamped to 0 .. half the shorter side.
    void setBorder(int pixels);

    // Row y counts from the top; coordinates outside the picture give transparent black.
    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, glm::vec4 color);

private:
    int width_ = 0;
    int height_ = 0;
    int border_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
