#include "platform/gles/FontLibrary.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/system/Log.h"

namespace engine {

namespace {
constexpr const char* FontFile = "DejaVuSans.ttf";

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
}  // namespace

std::vector<std::filesystem::path> FontLibrary::standardLocations(
    const std::vector<std::filesystem::path>& firstFolders) {
    std::vector<std::filesystem::path> candidates;
    for (const auto& folder : firstFolders) candidates.push_back(folder / FontFile);
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                               "/usr/share/fonts/dejavu", "/usr/share/fonts/dejavu-sans-fonts",
                               "/usr/share/fonts/truetype", "/usr/local/share/fonts", "/usr/share/fonts"})
        candidates.push_back(std::filesystem::path(folder) / FontFile);
    return candidates;
}

std::unique_ptr<FontLibrary> FontLibrary::open(const std::vector<std::filesystem::path>& candidates,
                                               std::string* error) {
    for (const auto& path : candidates) {
        auto bytes = readSmallFile(path);
        if (!bytes) continue;
        auto library = std::make_unique<FontLibrary>(path, std::move(*bytes));
        if (library->font(16)) return library;
    }
    if (error) {
        // Appended piece by piece: GCC 12 misreads a chain of string temporaries as an overflow.
        std::string message = "no readable ";
        message += FontFile;
        message += " in ";
        message += std::to_string(candidates.size());
        message += " places (install fonts-dejavu-core)";
        *error = std::move(message);
    }
    return nullptr;
}

FontLibrary::FontLibrary(std::filesystem::path path, std::vector<unsigned char> bytes)
    : path_(std::move(path)), bytes_(std::move(bytes)) {}

FontLibrary::~FontLibrary() {
    for (const Open& open : open_) TTF_CloseFont(open.font);
}

TTF_Font* FontLibrary::font(int pixelSize) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->pixelSize != pixelSize) continue;
        if (it != open_.begin()) open_.splice(open_.begin(), open_, it);
        return open_.front().font;
    }
    SDL_RWops* memory = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    TTF_Font* font = memory ? TTF_OpenFontRW(memory, 1, pixelSize) : nullptr;
    if (!font) {
        Log::line("text: cannot open " + path_.string() + " at " + std::to_string(pixelSize) +
                  " px: " + TTF_GetError());
        return nullptr;
    }
    open_.push_front({pixelSize, font});
    if (open_.size() > MaxOpenSizes) {
        TTF_CloseFont(open_.back().font);
        open_.pop_back();
    }
    return font;
}

float FontLibrary::width(std::string_view text, int pixelSize) {
    if (text.empty()) return 0.0f;
    TTF_Font* face = font(pixelSize);
    if (!face) return 0.0f;
    scratch_.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face, scratch_.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float FontLibrary::ascent(int pixelSize) {
    TTF_Font* face = font(pixelSize);
    return face ? static_cast<float>(TTF_FontAscent(face)) : 0.0f;
}

float FontLibrary::lineHeight(int pixelSize) {
    TTF_Font* face = font(pixelSize);
    return face ? static_cast<float>(TTF_FontHeight(face)) : 0.0f;
}

}  // namespace engine
