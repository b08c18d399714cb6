#include "platform/gles/PngFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
using namespace engine;

// Either packing gives back the very pixels written, alpha and the bottom-up order included.
TEST(PngFileTest, EitherPackingReadsBackThePixelsWritten) {
    // Three by two, bottom row first: colours, a half-transparent one and a fully clear one.
    const std::vector<std::uint8_t> pixels{255, 0,  0,  255, 0,  255, 0,  255, 0,   0,   255, 255,
                                           10,  20, 30, 128, 40, 50,  60, 0,   250, 251, 252, 253};
    const PixelBuffer frame(3, 2, pixels);
    for (const PngFile::Packing packing : {PngFile::Packing::Small, PngFile::Packing::Quick}) {
        const auto file =
            std::filesystem::temp_directory_path() /
            ("png-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(packing)) + ".png");
        ASSERT_EQ(PngFile::write(file, frame, packing), std::nullopt);
        const PixelBuffer back = PngFile::read(file);
        std::filesystem::remove(file);
        ASSERT_EQ(back.width(), 3);
        ASSERT_EQ(back.height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(back.at(x, y), frame.at(x, y)) << x << ", " << y;
    }
}

}  // namespace
