#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace animate {

// Writes an animated GIF: frames of one size, each made of RGB pixels top row first, mapped onto a
// fixed palette of 240 colours (6 reds × 8 greens × 5 blues) with ordered dithering if asked, looping for
// ever.
class GifWriter {
public:
    // Without dithering flat areas stay flat, which keeps the file several times smaller.
    GifWriter(int width, int height, int delayHundredths, bool dither = false);
    // rgb holds width × height × 3 bytes.
    void add(const std::vector<std::uint8_t>& rgb);
    // The reason when the file could not be written.
    std::optional<std::string> write(const std::filesystem::path& file) const;

private:
    std::vector<std::uint8_t> indices(const std::vector<std::uint8_t>& rgb) const;
    static std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& indices);

    int width_;
    int height_;
    int delay_;
    bool dither_;
    std::vector<std::vector<std::uint8_t>> frames_;  // compressed image data, one per frame
};

}  // namespace animate
