/*
 * Turns labels and plain texts into textured quads in a batch. Each widget's layout and glyph
 * textures are kept in layouts_ and rebuilt only when an input to the layout changes; drawing then
 * places the kept pieces in the widget's rectangle and adds outlines or shadows to light text.
 * Layout coordinates run down from the rectangle's top left while screen coordinates run up, so y
 * is subtracted wherever the two meet. endFrame has to be called once a frame, as it moves the
 * clock by which unused layouts are dropped.
 */
#include "platform/gles/GlTextPainter.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "platform/gles/FontLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {
// Labels are parsed with this face colour: no colour tag can produce it (tags give whole 1/255 steps
// or named colours), so a run in it is untagged and follows the label's face colour when drawn.
constexpr glm::vec4 FaceMarker{0.5f / 255.0f, 1.5f / 255.0f, 2.5f / 255.0f, 1.0f};

// Weighted towards green, as the eye is: pure green gives 0.587 and pure blue 0.114.
float luminanceOf(const glm::vec4& color) {
    return 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
}

// Light text sits over the bright, busy world, so it gets a soft drop shadow, or an outline when
// large; dark text is on light faces already and stays crisp.
bool castsShadow(const glm::vec4& color) {
    return luminanceOf(color) >= GlTextPainter::ShadowFromLuminance && color.a > 0.0f;
}

bool takesOutline(const glm::vec4& color) {
    return luminanceOf(color) >= GlTextPainter::OutlineFromLuminance && color.a > 0.0f;
}

// Exact comparison works because the marker is handed through the parser as a value, not
// recomputed. Alpha is left out, so a run with these three components counts as untagged whatever
// its alpha.
bool isFaceMarker(const glm::vec4& color) {
    return color.r == FaceMarker.r && color.g == FaceMarker.g && color.b == FaceMarker.b;
}
}  // namespace

int GlTextPainter::outlineFor(int fontPixels) {
    // At least one pixel, so that small sizes do not round to no outline.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontPixels) * OutlineShare)));
}

GlTextPainter::GlTextPainter(FontLibrary& fonts) : fonts_(fonts), glyphs_(fonts) {}

void GlTextPainter::draw(const Label& label, const Rect& rect, float unitScale, GlUiBatch& batch) {
    if (label.text.empty()) return;
    const Cached& cached =
        layoutFor(&label, label.text, true, label.fontSize, unitScale, rect.size(), label.alignment);
    emit(cached, rect, label.faceColor, batch);
}

void GlTextPainter::draw(const Text& text, const Rect& rect, float unitScale, GlUiBatch& batch) {
    if (text.text.empty()) return;
    const Cached& cached =
        layoutFor(&text, text.text, false, text.fontSize, unitScale, rect.size(), text.alignment);
    emit(cached, rect, text.color, batch);
}

// Uses the same cached layout as draw, so asking for the plate and then drawing the label with
// equal arguments lays the text out once. Nothing is returned when no piece has a texture to
// measure.
std::optional<Rect> GlTextPainter::plateBox(const Label& label, const Rect& rect, float unitScale) {
    // Padding round the letters, as shares of the tallest line's band.
    constexpr float Across = 0.5f;
    constexpr float Down = 0.2f;
    if (label.text.empty()) return std::nullopt;
    const Cached& cached =
        layoutFor(&label, label.text, true, label.fontSize, unitScale, rect.size(), label.alignment);
    if (!cached.ink) return std::nullopt;
    const glm::vec2 pad(cached.band * Across, cached.band * Down);
    // The ink's lowest edge has the largest layout y, so it gives the smaller screen y. With
    // rect.max.y at 100, ink from 5 to 25 and a band of 20, the letters span 75 to 95 and the
    // padded box 71 to 99.
    const glm::vec2 min(rect.min.x + cached.ink->min.x, rect.max.y - cached.ink->max.y);
    const glm::vec2 max(rect.min.x + cached.ink->max.x, rect.max.y - cached.ink->min.y);
    return Rect{min - pad, max + pad};
}

// The widget's address is only a key. Should another widget come to live at the same address, the
// comparison of inputs still forces a rebuild if its text, size, box or alignment differ.
GlTextPainter::Cached& GlTextPainter::layoutFor(const void* widget, const std::string& text, bool rich,
                                                float fontSize, float unitScale, glm::vec2 box,
                                                TextAlignment alignment) {
    Cached& cached = layouts_[widget];
    if (!cached.matches(text, rich, fontSize, unitScale, box, alignment)) {
        cached.source = text;
        cached.rich = rich;
        cached.fontSize = fontSize;
        cached.unitScale = unitScale;
        cached.box = box;
        cached.alignment = alignment;
        rebuild(cached);
    }
    // One ahead because endFrame increments frame_ before it prunes: an entry used while frame_ is
    // 59 is stamped 60 and has age 0 at the check.
    cached.lastFrame = frame_ + 1;
    return cached;
}

// Plain text becomes a single run in the marker colour, so from here on both kinds take the same
// path and plain text picks up its widget's colour in emit.
void GlTextPainter::rebuild(Cached& cached) {
    std::vector<RichText::Run> parsed;
    if (cached.rich)
        parsed = RichText::parse(cached.source, {cached.fontSize, FaceMarker});
    else
        parsed.push_back({cached.source, {cached.fontSize, FaceMarker}});
    std::vector<TextLayout::Run> runs;
    runs.reserve(parsed.size());
    // Glyph sizes are scaled to pixels, but the face and the large-text flag go by the unscaled
    // size, so a change of unitScale does not switch a text between faces.
    for (const RichText::Run& run : parsed)
        runs.push_back({run.text, run.style.size * cached.unitScale, run.style.color,
                        isFaceMarker(run.style.color), faceFor(run.text, run.style.size),
                        run.style.size >= LargeFromSize});
    cached.layout = TextLayout::build(runs, cached.box, cached.alignment, fonts_);
    // textures runs parallel to layout.pieces, one entry for each piece, null entries included;
    // measureInk and emit index both with the same i.
    cached.textures.clear();
    for (const TextLayout::Piece& piece : cached.layout.pieces)
        cached.textures.push_back(glyphs_.find(piece.text, piece.face, piece.fontPixels,
                                               piece.outlined ? outlineFor(piece.fontPixels) : 0));
    measureInk(cached);
}

void GlTextPainter::measureInk(Cached& cached) {
    cached.ink.reset();
    cached.band = 0.0f;
    // Starts inside out, so the first piece with a texture replaces both corners.
    Rect ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (std::size_t i = 0; i < cached.layout.pieces.size(); ++i) {
        const auto& texture = cached.textures[i];
        if (!texture) continue;
        const TextLayout::Piece& piece = cached.layout.pieces[i];
        const float ascent = fonts_.ascent(piece.face, piece.fontPixels);
        // Measured from the top of the capitals to the bottom of the descenders, not from the
        // actual glyphs, so the band does not change with the letters used. With y 0, ascent 20,
        // cap height 14, descent 5 and scale 1, top is 6, bottom 25 and the band 19.
        const float top =
            piece.position.y + (ascent - fonts_.capHeight(piece.face, piece.fontPixels)) * piece.scale;
        const float bottom =
            piece.position.y + (ascent + fonts_.descent(piece.face, piece.fontPixels)) * piece.scale;
        ink.min = glm::min(ink.min, glm::vec2(piece.position.x, top));
        ink.max = glm::max(
            ink.max,
            glm::vec2(piece.position.x + static_cast<float>(glyphSize(piece, *texture).x) * piece.scale,
                      bottom));
        cached.band = std::max(cached.band, bottom - top);
    }
    // A band of zero means that nothing was measured, and the inside-out box must not get out.
    if (cached.band > 0.0f) cached.ink = ink;
}

// An outlined piece's texture holds the stroke as well as the letters, so its full size would be
// too large; only the fill part counts for placing and measuring.
glm::ivec2 GlTextPainter::glyphSize(const TextLayout::Piece& piece, const GlTexture& texture) {
    return piece.outlined ? GlyphCache::strokedParts(texture.size(), outlineFor(piece.fontPixels)).fillSize
                          : texture.size();
}

TextFace GlTextPainter::faceFor(std::string_view text, float size) {
    // A sign the display face lacks (an arrow, a cross) keeps its whole run in the body face.
    if (size < LargeFromSize || !fonts_.provides(TextFace::Display, text)) return TextFace::Body;
    return TextFace::Display;
}

void GlTextPainter::emit(const Cached& cached, const Rect& rect, const glm::vec4& faceColor,
                         GlUiBatch& batch) const {
    const glm::vec2 topLeft(rect.min.x, rect.max.y);
    for (std::size_t i = 0; i < cached.layout.pieces.size(); ++i) {
        const auto& texture = cached.textures[i];
        if (!texture) continue;
        const TextLayout::Piece& piece = cached.layout.pieces[i];
        const glm::vec2 textureSize(texture->size());
        const glm::vec2 size = glm::vec2(glyphSize(piece, *texture)) * piece.scale;
        // Whole pixels for the corner, so that unscaled text stays sharp.
        const glm::vec2 corner(std::round(topLeft.x + piece.position.x),
                               std::round(topLeft.y - piece.position.y));
        GlUiBatch::Quad quad;
        quad.corner0 = {corner.x, corner.y - size.y};
        quad.corner1 = {corner.x + size.x, corner.y};
        // A tagged run keeps its own colour but fades with the label: a tag alpha of 0.8 under a
        // face alpha of 0.5 draws at 0.4.
        quad.color =
            piece.faceColored ? faceColor : glm::vec4(glm::vec3(piece.color), piece.color.a * faceColor.a);
        if (piece.outlined) {
            // Stroke and glyphs share one texture (stroke on top), so both quads draw in one run.
            const int outline = outlineFor(piece.fontPixels);
            const GlyphCache::Stroked parts = GlyphCache::strokedParts(texture->size(), outline);
            // v is larger at corner0, the lower corner on screen, because the texture's rows run
            // from the top down.
            quad.uv0 = {0.0f, static_cast<float>(parts.fillTop + parts.fillSize.y) / textureSize.y};
            quad.uv1 = {static_cast<float>(parts.fillSize.x) / textureSize.x,
                        static_cast<float>(parts.fillTop) / textureSize.y};
            // Dark outlined pieces get neither stroke nor shadow, since the shadow branch belongs
            // to pieces without an outline.
            if (takesOutline(quad.color)) {
                const float width = static_cast<float>(outline) * piece.scale;
                const glm::vec2 strokeSize = glm::vec2(parts.strokeSize) * piece.scale;
                GlUiBatch::Quad stroke = quad;
                // Shifts the stroke left and up by its width so that it surrounds the letters.
                // With the corner at (10, 50), width 2 and a 34 x 24 stroke, it covers x 8 to 42
                // and y 28 to 52, round a 30 x 20 fill at x 10 to 40 and y 30 to 50.
                stroke.corner0 = {corner.x - width, corner.y + width - strokeSize.y};
                stroke.corner1 = {corner.x - width + strokeSize.x, corner.y + width};
                stroke.uv0 = {0.0f, static_cast<float>(parts.strokeSize.y) / textureSize.y};
                stroke.uv1 = {static_cast<float>(parts.strokeSize.x) / textureSize.x, 0.0f};
                // Scaled by the text's alpha so that the outline fades together with the letters.
                stroke.color = glm::vec4(glm::vec3(OutlineColor), OutlineColor.a * quad.color.a);
                batch.add(texture->id(), stroke);
            }
        } else if (castsShadow(quad.color)) {
            // The same glyphs, dark, a little below and to the right: one more quad in the same run.
            const float offset =
                std::max(1.0f, std::round(static_cast<float>(piece.fontPixels) * piece.scale * ShadowOffset));
            GlUiBatch::Quad shadow = quad;
            // Screen y runs up, so the negative offset moves the shadow down.
            shadow.corner0 += glm::vec2(offset, -offset);
            shadow.corner1 += glm::vec2(offset, -offset);
            shadow.color = glm::vec4(0.0f, 0.0f, 0.0f, ShadowAlpha * quad.color.a);
            batch.add(texture->id(), shadow);
        }
        batch.add(texture->id(), quad);
    }
}

void GlTextPainter::endFrame() {
    ++frame_;
    // Pruning walks the whole map, so it runs on one frame in 60; an entry can therefore outlive
    // ForgetAfterFrames by up to 59 frames. A forgotten widget that is drawn again is simply laid
    // out anew.
    if (frame_ % 60 != 0) return;
    std::erase_if(layouts_,
                  [this](const auto& entry) { return frame_ - entry.second.lastFrame > ForgetAfterFrames; });
}

}  // namespace engine
