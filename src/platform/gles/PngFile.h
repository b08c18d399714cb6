#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/gles/PixelBuffer.h"

namespace engine {

// PNG files of frames (through libpng).
class PngFile {
public:
    // Small files, or quick to write and to read back (a quarter larger or more): for checks.
    enum class Packing { Small, Quick };

    // Writes the frame as an 8-bit RGBA PNG; the reason when it cannot.
    static std::optional<std::string> write(const std::filesystem::path& path, const PixelBuffer& frame,
                                            Packing packing = Packing::Small);
    // Reads an RGBA PNG back into a frame (bottom-up); empty when the file is not a readable PNG.
    static PixelBuffer read(const std::filesystem::path& path);
};

}  // namespace engine
