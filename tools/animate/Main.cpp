// Makes an animated picture of the game from frames it kept (scripts' "shot" lines):
//   holdfast_animate OUT.gif HUNDREDTHS_PER_FRAME SHRINK FRAME.png...
// SHRINK halves the frames that many times (1: a 540 x 960 frame becomes 270 x 480). Exit 0 when
// written, 1 when a frame cannot be read or the frames differ in size, 2 for a wrong command line.

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "GifWriter.h"
#include "platform/gles/PngFile.h"

namespace {

// Halves a picture (top row first, RGB) by averaging each 2 × 2 block.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& rgb, int& width, int& height) {
    const int w = width / 2, h = height / 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += rgb[(static_cast<std::size_t>(2 * y + dy) * width + 2 * x + dx) * 3 + c];
                out[(static_cast<std::size_t>(y) * w + x) * 3 + c] = static_cast<std::uint8_t>(sum / 4);
            }
    width = w;
    height = h;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: holdfast_animate OUT.gif HUNDREDTHS_PER_FRAME SHRINK FRAME.png...\n";
        return 2;
    }
    const int delay = std::atoi(argv[2]);
    const int shrink = std::atoi(argv[3]);
    if (delay < 1 || delay > 1000 || shrink < 0 || shrink > 4) {
        std::cerr << "holdfast_animate: the delay is 1 to 1000 hundredths and SHRINK 0 to 4\n";
        return 2;
    }
    std::optional<animate::GifWriter> gif;
    int gifWidth = 0, gifHeight = 0;
    for (int i = 4; i < argc; ++i) {
        const engine::PixelBuffer frame = engine::PngFile::read(argv[i]);
        if (frame.empty()) {
            std::cerr << "holdfast_animate: cannot read '" << argv[i] << "'\n";
            return 1;
        }
        const std::vector<std::uint8_t> rgba = frame.topDown();
        std::vector<std::uint8_t> rgb;
        rgb.reserve(rgba.size() / 4 * 3);
        for (std::size_t p = 0; p + 3 < rgba.size(); p += 4)
            rgb.insert(rgb.end(), {rgba[p], rgba[p + 1], rgba[p + 2]});
        int width = frame.width(), height = frame.height();
        for (int s = 0; s < shrink; ++s) rgb = halve(rgb, width, height);
        if (!gif) {
            gif.emplace(width, height, delay);
            gifWidth = width;
            gifHeight = height;
        } else if (width != gifWidth || height != gifHeight) {
            std::cerr << "holdfast_animate: '" << argv[i] << "' is not the size of the first frame\n";
            return 1;
        }
        gif->add(rgb);
    }
    if (const auto error = gif->write(argv[1])) {
        std::cerr << "holdfast_animate: " << *error << '\n';
        return 1;
    }
    return 0;
}
