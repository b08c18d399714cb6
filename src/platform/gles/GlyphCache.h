#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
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

    // Where the parts of a stroked run's texture lie, in texels from its top-left corner.
    struct Stroked {
        glm::ivec2 strokeSize{0};  // at the top: outline pixels wider than the glyphs on every side
        glm::ivec2 fillSize{0};    // the glyphs, below it
        int fillTop = 0;
    };
    // A gap of clear rows between the two, so that filtering never mixes them.
    static constexpr int StrokeGap = 2;
    static Stroked strokedParts(glm::ivec2 textureSize, int outline);

    // The texture of the text in that face and size; with an outline width, one texture holding the
    // stroke round its glyphs and the glyphs (see strokedParts), so that both draw in one run. Null
    // for empty text or when it cannot be rendered.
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
