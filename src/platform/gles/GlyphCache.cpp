/*
 * Turns a text run into a texture once and hands the same one out on later requests. A lookup
 * builds a key from the text and its style; a hit moves its entry to the front of the list, while
 * a miss rasterises through SDL_ttf, packs the pixels and uploads them. The list holds the order
 * of use and the index points into it, so both change together, along with the byte total that
 * trimming goes by. A miss queries GL, so it needs a current context.
 */
#include "platform/gles/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/gles/FontLibrary.h"
#include "platform/system/Log.h"

namespace engine {

GlyphCache::GlyphCache(FontLibrary& fonts, std::size_t maxEntries, std::size_t maxBytes)
    : fonts_(fonts), maxEntries_(maxEntries), maxBytes_(maxBytes) {}

std::shared_ptr<const GlTexture> GlyphCache::find(std::string_view text, TextFace face, int fontPixels,
                                                  int outline) {
    if (text.empty() || fontPixels <= 0) return nullptr;
    // The text goes last, after the numbers and their separators, so digits in it cannot be taken
    // for a size or an outline: "Hi" in the display face at 24 with outline 2 gives "d24/2|Hi".
    key_.assign(face == TextFace::Display ? "d" : "b");
    key_ += std::to_string(fontPixels);
    key_ += '/';
    key_ += std::to_string(outline);
    key_ += '|';
    key_ += text;
    if (const auto it = index_.find(key_); it != index_.end()) {
        // Splicing relinks the node without moving it, so the iterator kept in the index stays
        // valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->texture;
    }
    auto texture = render(text, face, fontPixels, outline);
    // A failure is not remembered: the same run is tried again at the next request.
    if (!texture) return nullptr;
    entries_.push_front({key_, texture});
    index_.emplace(key_, entries_.begin());
    bytes_ += texture->bytes();
    trim();
    return texture;
}

namespace {
// The text rendered white on transparent as RGBA rows; null when it cannot be.
SDL_Surface* rasterise(TTF_Font* font, const std::string& text) {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        Log::line(std::string("text: cannot render a run: ") + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    return rgba;
}

// Copies as much of the surface as fits a region of the packed picture (its corner and size in texels).
void place(const SDL_Surface& from, std::vector<std::uint8_t>& into, int intoWidth, glm::ivec2 corner,
           glm::ivec2 region) {
    const int width = std::min(from.w, region.x);
    const int height = std::min(from.h, region.y);
    if (width <= 0 || height <= 0) return;
    const auto* source = static_cast<const std::uint8_t*>(from.pixels);
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // The target's rows are packed tightly at intoWidth texels, while the source's lie pitch
        // bytes apart, which can be more than its visible width.
        const std::size_t at = (static_cast<std::size_t>(corner.y + y) * static_cast<std::size_t>(intoWidth) +
                                static_cast<std::size_t>(corner.x)) *
                               4;
        std::copy_n(source + static_cast<std::size_t>(y) * static_cast<std::size_t>(from.pitch), rowBytes,
                    into.data() + at);
    }
}
}  // namespace

GlyphCache::Stroked GlyphCache::strokedParts(glm::ivec2 textureSize, int outline) {
    Stroked parts;
    // Undoes the size sum in render: glyphs of 100 by 20 with outline 3 make a texture of 106 by
    // 48, which gives back a fill of 100 by 20, a stroke of 106 by 26 and a fill top of 28.
    parts.fillSize = {textureSize.x - 2 * outline, (textureSize.y - 2 * outline - StrokeGap) / 2};
    parts.strokeSize = parts.fillSize + 2 * outline;
    parts.fillTop = parts.strokeSize.y + StrokeGap;
    return parts;
}

std::shared_ptr<const GlTexture> GlyphCache::render(std::string_view text, TextFace face, int fontPixels,
                                                    int outline) {
    TTF_Font* font = fonts_.font(face, fontPixels);
    TTF_Font* strokeFont = outline > 0 ? fonts_.font(face, fontPixels, outline) : nullptr;
    if (!font || (outline > 0 && !strokeFont)) return nullptr;
    const std::string zeroTerminated(text);
    SDL_Surface* fill = rasterise(font, zeroTerminated);
    SDL_Surface* stroke = strokeFont && fill ? rasterise(strokeFont, zeroTerminated) : nullptr;
    std::shared_ptr<const GlTexture> texture;
    if (fill && (stroke || outline <= 0)) {
        // The stroke's own picture has the glyphs the outline's width in from its corner; cut to the
        // glyphs' box plus the outline on every side, it lines up with them.
        const glm::ivec2 size = stroke
                                    ? glm::ivec2(fill->w + 2 * outline, 2 * fill->h + 2 * outline + StrokeGap)
                                    : glm::ivec2(fill->w, fill->h);
        GLint maxSide = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
        if (fill->w > 0 && fill->h > 0 && size.x <= maxSide && size.y <= maxSide) {
            // Starts all zero, so the gap rows and whatever a smaller surface leaves unfilled stay
            // transparent.
            std::vector<std::uint8_t> packed(static_cast<std::size_t>(size.x) *
                                             static_cast<std::size_t>(size.y) * 4);
            if (stroke) {
                const Stroked parts = strokedParts(size, outline);
                place(*stroke, packed, size.x, {0, 0}, parts.strokeSize);
                place(*fill, packed, size.x, {0, parts.fillTop}, parts.fillSize);
            } else {
                place(*fill, packed, size.x, {0, 0}, size);
            }
            texture = std::make_shared<const GlTexture>(size.x, size.y, packed.data());
            ++renders_;
        } else {
            Log::line("text: a run of " + std::to_string(size.x) + " px is wider than a texture can be");
        }
    }
    if (stroke) SDL_FreeSurface(stroke);
    if (fill) SDL_FreeSurface(fill);
    return texture;
}

void GlyphCache::trim() {
    // The front entry, just added by find, stays even when it alone is over the byte limit.
    while (entries_.size() > 1 && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        // This refers into the list node, so its size and key are used before the node goes.
        const Entry& oldest = entries_.back();
        bytes_ -= oldest.texture->bytes();
        index_.erase(oldest.key);
        entries_.pop_back();
    }
}

}  // namespace engine
