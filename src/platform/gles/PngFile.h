#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/gles/PixelBuffer.h"

namespace engine {

// PNG files of frames (through libpng).
class PngFile {
public:
    // Writes the frame as an 8-bit RGBA PNG; the reason when it cannot.
    static std::optional<std::string> write(const std::filesystem::path& path, const PixelBuffer& frame);
    // Reads an RGBA PNG back into a frame (bottom-up); empty when the file is not a readable PNG.
    static PixelBuffer read(const std::filesystem::path& path);
};

}  // namespace engine
