/*
 * Writes a frame out as a PNG and reads one back through libpng's simplified API, in which a
 * zeroed png_image with its version set carries size, format and error text from call to call.
 * Frames hold their bottom row first while a PNG starts at the top, so writing asks the frame for
 * its rows top-down and reading flips them with a negative stride. Failure comes back as a message
 * from write and as an empty frame from read.
 */
#include "platform/gles/PngFile.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace engine {

namespace {
constexpr png_uint_32 MaxSide = 16384;
}  // namespace

std::optional<std::string> PngFile::write(const std::filesystem::path& path, const PixelBuffer& frame,
                                          Packing packing) {
    if (frame.empty()) return "there is no frame to write";
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width());
    image.height = static_cast<png_uint_32>(frame.height());
    image.format = PNG_FORMAT_RGBA;
    if (packing == Packing::Quick) image.flags = PNG_IMAGE_FLAG_FAST;
    const std::vector<std::uint8_t> rows = frame.topDown();
    if (!png_image_write_to_file(&image, path.string().c_str(), 0, rows.data(), 0, nullptr)) {
        const std::string reason = image.message[0] ? image.message : "unknown failure";
        png_image_free(&image);
        return "cannot write " + path.string() + ": " + reason;
    }
    return std::nullopt;
}

PixelBuffer PngFile::read(const std::filesystem::path& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) return {};
    // Only the header has been read at this point, so an oversized picture is turned away before
    // its pixels are allocated: 16384 by 16384 already takes 1 GiB as RGBA.
    if (image.width == 0 || image.height == 0 || image.width > MaxSide || image.height > MaxSide) {
        png_image_free(&image);
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> bottomUp(PNG_IMAGE_SIZE(image));
    // A negative row stride stores the last row first: bottom-up, as frames are.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, bottomUp.data(), stride, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return PixelBuffer(static_cast<int>(image.width), static_cast<int>(image.height), std::move(bottomUp));
}

}  // namespace engine
