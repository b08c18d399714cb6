#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gles/GlTexture.h"
#include "platform/gles/TextMetrics.h"

namespace engine {

class FontLibrary;

// Textures of rendered text runs (white on transparent, tinted when drawn), one per run text, face,
// font size and outline width. The least recently used are dropped beyond a count or a size in bytes; a
// texture in use elsewhere lives on until its last holder lets go.
class GlyphCache {
public:
    static constexpr std::size_t DefaultMaxEntries = 512;
    static constexpr std::size_t DefaultMaxBytes = 24u * 1024 * 1024;

    explicit GlyphCache(FontLibrary& fonts, std::size_t maxEntries = DefaultMaxEntries,
                        std::size_t maxBytes = DefaultMaxBytes);

    // The texture of the text in that face and size; with an outline width, of the stroke round its
    // glyphs (outline pixels wider on every side). Null for empty text or when it cannot be rendered.
    std::shared_ptr<const GlTexture> find(std::string_view text, TextFace face, int fontPixels,
                                          int outline = 0);

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    // Texture uploads so far (a miss that rendered).
    std::size_t renders() const { return renders_; }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const GlTexture> texture;
    };
    std::shared_ptr<const GlTexture> render(std::string_view text, TextFace face, int fontPixels,
                                            int outline);
    void trim();

    FontLibrary& fonts_;
    std::size_t maxEntries_;
    std::size_t maxBytes_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
    std::size_t renders_ = 0;
    std::string key_;  // reused for lookups
};

}  // namespace engine
