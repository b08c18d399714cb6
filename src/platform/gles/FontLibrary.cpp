/*
 * Finds font files, keeps their bytes and hands out fonts opened over them, one for each face,
 * pixel size and outline in use. The static open tries candidate paths until one loads as the body
 * face; openDisplay may then fill the second slot. Measuring goes through font, which searches the
 * list of openings and on a miss opens another from the kept bytes. Openings read straight from
 * files_, so a file's bytes must stay in place until its openings are closed.
 */
#include "platform/gles/FontLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/system/Log.h"

namespace engine {

namespace {
// Gives none when the file is absent, empty, over MaxFontBytes or cut short. Refusing empty files
// lets empty bytes mean "no file" in fileFor and hasDisplay, and the 64 MiB bound keeps the size
// within the int that SDL takes.
std::optional<std::vector<unsigned char>> readSmallFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > FontLibrary::MaxFontBytes) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
    return bytes;
}

// Whether the bytes open as a font: a file of the right name may still be damaged.
bool opens(const std::vector<unsigned char>& bytes) {
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream over to SDL_ttf, which closes it even when opening fails.
    TTF_Font* font = memory ? TTF_OpenFontRW(memory, 1, 16) : nullptr;
    if (!font) return false;
    TTF_CloseFont(font);
    return true;
}

// The code point starting at `at` of UTF-8 text, stepping past it; none for a broken sequence.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    const int following = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (following < 0) return std::nullopt;
    // The mask keeps the lead byte's own bits: 5, 4 or 3 of them for 1, 2 or 3 following bytes. C3
    // A9 gives 3 here, then 3 << 6 | 0x29 = 0xE9.
    char32_t point = lead & (0x3F >> following);
    for (int i = 0; i < following; ++i) {
        if (at >= text.size()) return std::nullopt;
        const auto next = static_cast<unsigned char>(text[at]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        point = (point << 6) | (next & 0x3F);
        ++at;
    }
    return point;
}

std::size_t indexOf(TextFace face) {
    return face == TextFace::Display ? 1 : 0;
}
}  // namespace

const char* FontLibrary::fileOf(TextFace face) {
    return face == TextFace::Display ? "Dosis-ExtraBold.otf" : "DejaVuSans.ttf";
}

// Only builds paths, without looking at the disk. Their order is the priority, since open and
// openDisplay take the first that loads. With no first folders there are seven for the body face
// and six for the display face.
std::vector<std::filesystem::path> FontLibrary::standardLocations(
    TextFace face, const std::vector<std::filesystem::path>& firstFolders) {
    std::vector<std::filesystem::path> candidates;
    for (const auto& folder : firstFolders) candidates.push_back(folder / fileOf(face));
    const std::vector<const char*> body{"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                                        "/usr/share/fonts/dejavu", "/usr/share/fonts/dejavu-sans-fonts",
                                        "/usr/share/fonts/truetype"};
    const std::vector<const char*> display{"/usr/share/fonts/opentype/dosis", "/usr/share/fonts/OTF",
                                           "/usr/share/fonts/dosis", "/usr/share/fonts/opentype"};
    for (const char* folder : face == TextFace::Display ? display : body)
        candidates.push_back(std::filesystem::path(folder) / fileOf(face));
    for (const char* folder : {"/usr/local/share/fonts", "/usr/share/fonts"})
        candidates.push_back(std::filesystem::path(folder) / fileOf(face));
    return candidates;
}

std::unique_ptr<FontLibrary> FontLibrary::open(const std::vector<std::filesystem::path>& candidates,
                                               std::string* error) {
    for (const auto& path : candidates) {
        auto bytes = readSmallFile(path);
        if (bytes && opens(*bytes)) return std::make_unique<FontLibrary>(path, std::move(*bytes));
    }
    if (error) {
        // Appended piece by piece: GCC 12 misreads a chain of string temporaries as an overflow.
        std::string message = "no readable ";
        message += fileOf(TextFace::Body);
        message += " in ";
        message += std::to_string(candidates.size());
        message += " places (install fonts-dejavu-core)";
        *error = std::move(message);
    }
    return nullptr;
}

FontLibrary::FontLibrary(std::filesystem::path path, std::vector<unsigned char> bytes) {
    files_[0] = {std::move(path), std::move(bytes)};
}

FontLibrary::~FontLibrary() {
    // Runs before files_ is destroyed, so the fonts close while their bytes still exist.
    for (const Open& open : open_) TTF_CloseFont(open.font);
}

bool FontLibrary::openDisplay(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& path : candidates) {
        auto bytes = readSmallFile(path);
        if (!bytes || !opens(*bytes)) continue;
        // Display openings must go before the bytes are replaced: they read from the old display
        // file, or from the body's if there was none, and font would go on finding them. When no
        // candidate loads, this is not reached and the current face stays.
        std::erase_if(open_, [](const Open& open) {
            if (open.face != TextFace::Display) return false;
            TTF_CloseFont(open.font);
            return true;
        });
        files_[1] = {path, std::move(*bytes)};
        return true;
    }
    return false;
}

const FontLibrary::File& FontLibrary::fileFor(TextFace face) const {
    const File& file = files_[indexOf(face)];
    return file.bytes.empty() ? files_[0] : file;
}

const std::filesystem::path& FontLibrary::path(TextFace face) const {
    return fileFor(face).path;
}

// Without a display file the answer is about the body face, as font falls back to it. Empty text
// passes once the face opens.
bool FontLibrary::provides(TextFace face, std::string_view text) {
    TTF_Font* opened = font(face, 16);
    if (!opened) return false;
    for (std::size_t at = 0; at < text.size();) {
        const auto point = nextCodePoint(text, at);
        // Control characters below 0x20, such as a line break, need no glyph.
        if (!point || (*point >= 0x20 && !TTF_GlyphIsProvided32(opened, static_cast<Uint32>(*point))))
            return false;
    }
    return true;
}

// The library keeps ownership of the font. The pointer holds only until later calls push the
// opening out of the list or openDisplay closes it, so fetch it again rather than store it.
TTF_Font* FontLibrary::font(TextFace face, int pixelSize, int outline) {
    outline = std::clamp(outline, 0, MaxOutline);
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->face != face || it->pixelSize != pixelSize || it->outline != outline) continue;
        if (it != open_.begin()) open_.splice(open_.begin(), open_, it);
        return open_.front().font;
    }
    const File& file = fileFor(face);
    SDL_RWops* memory = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    TTF_Font* font = memory ? TTF_OpenFontRW(memory, 1, pixelSize) : nullptr;
    if (!font) {
        // A failure is not remembered: the next call tries, and logs, again.
        Log::line("text: cannot open " + file.path.string() + " at " + std::to_string(pixelSize) +
                  " px: " + TTF_GetError());
        return nullptr;
    }
    // The outline is a setting of the font itself, which is why each width has its own opening.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    open_.push_front({face, pixelSize, outline, font});
    // The new opening is at the front, so a 33rd closes the one at the back and never the one
    // returned.
    if (open_.size() > MaxOpenSizes) {
        TTF_CloseFont(open_.back().font);
        open_.pop_back();
    }
    return font;
}

float FontLibrary::width(std::string_view text, TextFace face, int pixelSize) {
    if (text.empty()) return 0.0f;
    TTF_Font* opened = font(face, pixelSize);
    if (!opened) return 0.0f;
    scratch_.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(opened, scratch_.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float FontLibrary::ascent(TextFace face, int pixelSize) {
    TTF_Font* opened = font(face, pixelSize);
    return opened ? static_cast<float>(TTF_FontAscent(opened)) : 0.0f;
}

float FontLibrary::lineHeight(TextFace face, int pixelSize) {
    TTF_Font* opened = font(face, pixelSize);
    return opened ? static_cast<float>(TTF_FontHeight(opened)) : 0.0f;
}

float FontLibrary::capHeight(TextFace face, int pixelSize) {
    TTF_Font* opened = font(face, pixelSize);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // The top of a flat H above the baseline serves as the capital height; without it the ascent
    // stands in, itself 0 when the face does not open.
    if (!opened || TTF_GlyphMetrics32(opened, 'H', &minX, &maxX, &minY, &maxY, &advance) != 0)
        return ascent(face, pixelSize);
    return static_cast<float>(maxY);
}

float FontLibrary::descent(TextFace face, int pixelSize) {
    TTF_Font* opened = font(face, pixelSize);
    // SDL_ttf gives the descent as a negative offset from the baseline: -5 becomes 5.
    return opened ? static_cast<float>(-TTF_FontDescent(opened)) : 0.0f;
}

}  // namespace engine
