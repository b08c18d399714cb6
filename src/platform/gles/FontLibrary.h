#pragma once

#include <SDL_ttf.h>

#include <array>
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

// The game's two faces, each file read once into memory and opened at each pixel size (and outline
// width) in use; the least recently used openings are closed beyond a bound. The body face is DejaVu
// Sans; the display face is Dosis ExtraBold, bold with rounded ends, and where its file is missing
// large text is set in the body face. Needs TTF_Init.
class FontLibrary : public TextMetrics {
public:
    static constexpr std::size_t MaxOpenSizes = 32;
    static constexpr std::uintmax_t MaxFontBytes = 64u * 1024 * 1024;
    static constexpr int MaxOutline = 32;

    // The file name of a face.
    static const char* fileOf(TextFace face);
    // Where the face's file may be: the given folders (the game's own) first, then the usual places
    // on Linux systems.
    static std::vector<std::filesystem::path> standardLocations(
        TextFace face, const std::vector<std::filesystem::path>& firstFolders = {});
    // A library with the first readable body face among the candidates; null (and the reason) when
    // none is.
    static std::unique_ptr<FontLibrary> open(const std::vector<std::filesystem::path>& candidates,
                                             std::string* error = nullptr);

    FontLibrary(std::filesystem::path path, std::vector<unsigned char> bytes);
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary() override;

    // Takes the display face from the first readable candidate; false (large text stays in the body
    // face) when none is.
    bool openDisplay(const std::vector<std::filesystem::path>& candidates);
    bool hasDisplay() const { return !files_[1].bytes.empty(); }

    const std::filesystem::path& path(TextFace face = TextFace::Body) const;
    // Whether the face has a glyph for every character of the UTF-8 text (a broken sequence has none).
    bool provides(TextFace face, std::string_view text);
    // The face at that size, drawn as an outline that many pixels wide when outline > 0 (the stroke
    // round the glyphs, without their inside); null when it cannot be opened.
    TTF_Font* font(TextFace face, int pixelSize, int outline = 0);

    float width(std::string_view text, TextFace face, int pixelSize) override;
    float ascent(TextFace face, int pixelSize) override;
    float lineHeight(TextFace face, int pixelSize) override;
    // From the baseline up to the top of a capital letter, and down to the lowest descender, in
    // pixels: the band letters fill, without the line's leading.
    float capHeight(TextFace face, int pixelSize);
    float descent(TextFace face, int pixelSize);

private:
    struct File {
        std::filesystem::path path;
        std::vector<unsigned char> bytes;
    };
    struct Open {
        TextFace face;
        int pixelSize;
        int outline;
        TTF_Font* font;
    };
    const File& fileFor(TextFace face) const;

    std::array<File, 2> files_;  // by TextFace; an empty display file stands for the body's
    std::list<Open> open_;       // most recently used first
    std::string scratch_;        // zero-terminated copy of text to measure, reused
};

}  // namespace engine
