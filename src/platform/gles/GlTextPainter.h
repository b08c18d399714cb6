#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gles/GlUiBatch.h"
#include "platform/gles/GlyphCache.h"
#include "platform/gles/TextLayout.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

class FontLibrary;
class Label;
class Text;

// Draws Labels and Texts into the UI batch. Large text is outlined: a dark stroke under its fill, set
// in the display face wherever that face has every character of the run. Smaller text is set in the
// body face, light text with a drop shadow. Each widget keeps its laid-out lines and their textures
// until its text, size or box changes, so steady text costs no layout, no rendering and no allocation
// per frame; widgets not drawn for a while are forgotten.
class GlTextPainter {
public:
    static constexpr std::int64_t ForgetAfterFrames = 300;
    // Runs of at least this size (canvas units) are large.
    static constexpr float LargeFromSize = 48.0f;
    // Large text at least this light is outlined this dark, the stroke this share of its size wide.
    static constexpr float OutlineFromLuminance = 0.3f;
    static constexpr glm::vec4 OutlineColor{0.03f, 0.05f, 0.1f, 1.0f};
    static constexpr float OutlineShare = 0.07f;
    // Small text at least this light casts a shadow of this opacity, offset by this share of its size.
    static constexpr float ShadowFromLuminance = 0.6f;
    static constexpr float ShadowAlpha = 0.45f;
    static constexpr float ShadowOffset = 0.06f;

    // The outline's width, in font pixels, of large text rasterised at that size.
    static int outlineFor(int fontPixels);

    explicit GlTextPainter(FontLibrary& fonts);

    // unitScale: screen pixels per canvas unit at the widget.
    void draw(const Label& label, const Rect& rect, float unitScale, GlUiBatch& batch);
    void draw(const Text& text, const Rect& rect, float unitScale, GlUiBatch& batch);
    // Where the label's letters land on screen (from capitals to descenders, whatever the leading),
    // padded for a plate; nothing when it draws no text.
    std::optional<Rect> plateBox(const Label& label, const Rect& rect, float unitScale);
    // Ends a frame: drops the layouts of widgets that have not been drawn for ForgetAfterFrames.
    void endFrame();

    const GlyphCache& glyphs() const { return glyphs_; }
    std::size_t cachedLayouts() const { return layouts_.size(); }

private:
    struct Cached {
        std::string source;
        bool rich = false;
        float fontSize = 0.0f;
        float unitScale = 0.0f;
        glm::vec2 box{0.0f};
        TextAlignment alignment = TextAlignment::Center;
        TextLayout::Result layout;
        // One per piece (null: nothing to draw); an outlined piece's holds its stroke too.
        std::vector<std::shared_ptr<const GlTexture>> textures;
        // What letters fill, from the box's top-left corner (x right, y down), and the tallest line's
        // band from capitals to descenders; none when nothing is drawn.
        std::optional<Rect> ink;
        float band = 0.0f;
        std::int64_t lastFrame = 0;
        bool matches(const std::string& text, bool isRich, float size, float scale, glm::vec2 area,
                     TextAlignment align) const {
            return rich == isRich && fontSize == size && unitScale == scale && box == area &&
                   alignment == align && source == text;
        }
    };
    Cached& layoutFor(const void* widget, const std::string& text, bool rich, float fontSize, float unitScale,
                      glm::vec2 box, TextAlignment alignment);
    void rebuild(Cached& cached);
    void measureInk(Cached& cached);
    // The size of the piece's glyphs in its texture, in texels.
    static glm::ivec2 glyphSize(const TextLayout::Piece& piece, const GlTexture& texture);
    // The face a run of that text and size (canvas units) is set in.
    TextFace faceFor(std::string_view text, float size);
    void emit(const Cached& cached, const Rect& rect, const glm::vec4& faceColor, GlUiBatch& batch) const;

    FontLibrary& fonts_;
    GlyphCache glyphs_;
    std::unordered_map<const void*, Cached> layouts_;
    std::int64_t frame_ = 0;
};

}  // namespace engine
