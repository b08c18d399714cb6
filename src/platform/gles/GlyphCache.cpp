#include "platform/gles/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <vector>

#include "platform/gles/FontLibrary.h"
#include "platform/system/Log.h"

namespace engine {

GlyphCache::GlyphCache(FontLibrary& fonts, std::size_t maxEntries, std::size_t maxBytes)
    : fonts_(fonts), maxEntries_(maxEntries), maxBytes_(maxBytes) {}

std::shared_ptr<const GlTexture> GlyphCache::find(std::string_view text, TextFace face, int fontPixels,
                                                  int outline) {
    if (text.empty() || fontPixels <= 0) return nullptr;
    key_.assign(face == TextFace::Display ? "d" : "b");
    key_ += std::to_string(fontPixels);
    key_ += '/';
    key_ += std::to_string(outline);
    key_ += '|';
    key_ += text;
    if (const auto it = index_.find(key_); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->texture;
    }
    auto texture = render(text, face, fontPixels, outline);
    if (!texture) return nullptr;
    entries_.push_front({key_, texture});
    index_.emplace(key_, entries_.begin());
    bytes_ += texture->bytes();
    trim();
    return texture;
}

std::shared_ptr<const GlTexture> GlyphCache::render(std::string_view text, TextFace face, int fontPixels,
                                                    int outline) {
    TTF_Font* font = fonts_.font(face, fontPixels, outline);
    if (!font) return nullptr;
    const std::string zeroTerminated(text);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, zeroTerminated.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        Log::line(std::string("text: cannot render a run: ") + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    std::shared_ptr<const GlTexture> texture;
    if (rgba->w > 0 && rgba->h > 0 && rgba->w <= maxSide && rgba->h <= maxSide) {
        const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
        std::vector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(rgba->h));
        const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(source + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                        rowBytes, packed.data() + static_cast<std::size_t>(y) * rowBytes);
        texture = std::make_shared<const GlTexture>(rgba->w, rgba->h, packed.data());
        ++renders_;
    } else {
        Log::line("text: a run of " + std::to_string(rgba->w) + " px is wider than a texture can be");
    }
    SDL_FreeSurface(rgba);
    return texture;
}

void GlyphCache::trim() {
    while (entries_.size() > 1 && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        const Entry& oldest = entries_.back();
        bytes_ -= oldest.texture->bytes();
        index_.erase(oldest.key);
        entries_.pop_back();
    }
}

}  // namespace engine
