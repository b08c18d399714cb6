#pragma once

#include <SDL_ttf.h>

#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gles/TextMetrics.h"

namespace engine {

// The game's font (DejaVu Sans), read once into memory and opened at each pixel size in use; the
// least recently used sizes are closed beyond a bound. Needs TTF_Init.
class FontLibrary : public TextMetrics {
public:
    static constexpr std::size_t MaxOpenSizes = 24;
    static constexpr std::uintmax_t MaxFontBytes = 64u * 1024 * 1024;

    // The usual places of DejaVu Sans on Linux systems, after the given folders (the game's own).
    static std::vector<std::filesystem::path> standardLocations(
        const std::vector<std::filesystem::path>& firstFolders = {});
    // The first readable font among the candidates; an empty library (and the reason) when none is.
    static std::unique_ptr<FontLibrary> open(const std::vector<std::filesystem::path>& candidates,
                                             std::string* error = nullptr);

    FontLibrary(std::filesystem::path path, std::vector<unsigned char> bytes);
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary() override;

    const std::filesystem::path& path() const { return path_; }
    // The font at that size, or null when it cannot be opened.
    TTF_Font* font(int pixelSize);

    float width(std::string_view text, int pixelSize) override;
    float ascent(int pixelSize) override;
    float lineHeight(int pixelSize) override;

private:
    struct Open {
        int pixelSize;
        TTF_Font* font;
    };
    std::filesystem::path path_;
    std::vector<unsigned char> bytes_;
    std::list<Open> open_;  // most recently used first
    std::string scratch_;   // zero-terminated copy of text to measure, reused
};

}  // namespace engine
