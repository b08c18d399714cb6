/*
 * Walks the scene's UI in draw order and turns images, label plates and text into quads for one
 * shared batch. For each visited object, drawObject sends its enabled components to drawImage,
 * drawPlate or the text painter; the first two hand bordered pictures to addSliced and everything
 * else to the batch directly. The order of submission decides what covers what, so nothing here
 * sorts or defers. The one-pixel white texture stands in wherever a plain colour is wanted, which
 * lets those quads share draw calls.
 */
#include "platform/gles/GlUiPass.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <tuple>
#include <utility>

#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {
constexpr std::uint8_t WhitePixel[4] = {255, 255, 255, 255};

glm::vec4 tintOf(const SceneObject& object) {
    const Selectable* widget = object.GetComponent<Selectable>();
    // A missing or disabled Selectable leaves the colours unchanged, because white is neutral when
    // multiplied.
    if (!widget || !widget->enabled) return glm::vec4(1.0f);
    switch (widget->visual()) {
        case Selectable::Visual::Pressed:
            return GlUiPass::PressedTint;
        case Selectable::Visual::Disabled:
            return GlUiPass::DisabledTint;
        case Selectable::Visual::Normal:
            break;
    }
    return glm::vec4(1.0f);
}

GlUiBatch::Fill fillOf(const Image& image) {
    GlUiBatch::Fill fill;
    fill.method = static_cast<int>(image.fillMethod);
    fill.amount = image.visibleFill();
    // Only a full radial fill has four origins. An origin of 3 is kept there, but becomes 0 for a
    // horizontal fill, as does any negative one.
    const int origins = image.fillMethod == Image::FillMethod::Radial360 ? 4 : 2;
    fill.origin = image.fillOrigin >= 0 && image.fillOrigin < origins ? image.fillOrigin : 0;
    fill.clockwise = image.fillClockwise;
    return fill;
}
}  // namespace

GlUiPass::GlUiPass(GlApi api, FontLibrary* fonts) : batch_(api), white_(1, 1, WhitePixel, false) {
    if (fonts) text_ = std::make_unique<GlTextPainter>(*fonts);
}

void GlUiPass::draw(const Scene& scene, glm::vec2 screen) {
    const PictureRegistry* pictures = scene.services().pictures;
    batch_.begin(screen);
    UiLayout::visitInDrawOrder(scene, false, [&](SceneObject& object, const UiLayout::Placement& placement) {
        drawObject(object, placement, pictures);
    });
    batch_.end();
    // This comes after the walk, so that widgets drawn in this frame are already marked as used
    // when old layouts are dropped.
    if (text_) text_->endFrame();
}

void GlUiPass::drawObject(const SceneObject& object, const UiLayout::Placement& placement,
                          const PictureRegistry* pictures) {
    for (const auto& component : object.components()) {
        if (!component->enabled) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            // The tint reaches images and plates but is not passed on to the text.
            drawImage(*image, placement, tintOf(object), pictures);
        } else if (text_) {
            const float unitScale = std::abs(placement.unitScale.y);
            if (const auto* label = dynamic_cast<const Label*>(component.get())) {
                // The plate is added before the letters so that they land on top of it.
                if (label->plate.a > 0.0f) drawPlate(*label, placement, tintOf(object), pictures);
                text_->draw(*label, placement.rect(), unitScale, batch_);
            } else if (const auto* text = dynamic_cast<const Text*>(component.get()))
                text_->draw(*text, placement.rect(), unitScale, batch_);
        }
    }
}

void GlUiPass::drawImage(const Image& image, const UiLayout::Placement& placement, const glm::vec4& tint,
                         const PictureRegistry* pictures) {
    const glm::vec4 color = image.color * tint;
    if (!(color.a > 0.0f) || image.visibleFill() <= 0.0f) return;
    // An empty name asks for plain white on purpose. A named picture that is not found also ends
    // up white below, so the widget still shows as a rectangle in its colour.
    const GlPictureCache::Found found =
        image.picture.empty() ? GlPictureCache::Found{&white_, 0} : pictures_.find(image.picture, pictures);
    const GlTexture& texture = found.texture ? *found.texture : white_;
    GlUiBatch::Quad quad;
    quad.corner0 = placement.origin;
    quad.corner1 = placement.origin + placement.extent;
    quad.color = color;
    quad.fill = fillOf(image);
    // Only the white texture is known to have no transparent texels, so pictures are blended even
    // at full alpha.
    quad.opaque = color.a >= 1.0f && &texture == &white_;
    if (found.border > 0 && found.texture)
        addSliced(texture, found.border, placement, quad);
    else
        batch_.add(texture.id(), quad);
}

void GlUiPass::drawPlate(const Label& label, const UiLayout::Placement& placement, const glm::vec4& tint,
                         const PictureRegistry* pictures) {
    // The painter is used without a check because drawObject gets here only when there is one.
    const auto box = text_->plateBox(label, placement.rect(), std::abs(placement.unitScale.y));
    if (!box) return;
    const GlPictureCache::Found found = pictures_.find(PlatePicture, pictures);
    UiLayout::Placement plate = placement;
    // Only the rectangle is replaced. The widget's unitScale stays, so the plate's border has the
    // same width per picture pixel as any other sliced picture at that scale.
    plate.origin = box->min;
    plate.extent = box->max - box->min;
    GlUiBatch::Quad quad;
    quad.corner0 = box->min;
    quad.corner1 = box->max;
    quad.color = label.plate * tint;
    quad.color.a *= label.faceColor.a;  // a fading text takes its plate with it
    if (found.texture && found.border > 0)
        addSliced(*found.texture, found.border, plate, quad);
    else
        batch_.add(white_.id(), quad);
}

void GlUiPass::addSliced(const GlTexture& texture, int border, const UiLayout::Placement& placement,
                         const GlUiBatch::Quad& whole) {
    // Lines between the nine pieces, as shares of the widget and of the picture. The border keeps one
    // canvas unit per picture pixel; a widget too small for two borders shares itself out between them.
    const glm::vec2 drawn = glm::abs(placement.extent);
    const glm::vec2 borderPixels = static_cast<float>(border) * glm::abs(placement.unitScale);
    const glm::vec2 pictureSize = glm::max(glm::vec2(texture.size()), glm::vec2(1.0f));
    const glm::vec2 uvShare = glm::min(static_cast<float>(border) / pictureSize, glm::vec2(0.5f));
    // An axis with no extent keeps 0.5, which avoids dividing by zero. Otherwise a border of 10 at
    // scale 2 takes 20 pixels: on a width of 100 the share is 0.2 and the lines fall at 0, 0.2,
    // 0.8 and 1; on a width of 30 it is capped at 0.5 and the middle column vanishes.
    glm::vec2 share(0.5f);
    for (int axis = 0; axis < 2; ++axis)
        if (drawn[axis] > 0.0f) share[axis] = std::min(borderPixels[axis] / drawn[axis], 0.5f);
    const float lines[2][4] = {{0.0f, share.x, 1.0f - share.x, 1.0f}, {0.0f, share.y, 1.0f - share.y, 1.0f}};
    const float uvLines[2][4] = {{0.0f, uvShare.x, 1.0f - uvShare.x, 1.0f},
                                 {0.0f, uvShare.y, 1.0f - uvShare.y, 1.0f}};
    // The stretched middle starts half a texel in, so that filtering never pulls the rim into it.
    const glm::vec2 halfTexel = 0.5f / pictureSize;
    // For a picture 64 pixels wide with a border of 16, the border's share is 0.25 and half a
    // texel is 0.0078, so the middle samples from about 0.258 to 0.742.
    const float middleLines[2][2] = {{uvShare.x + halfTexel.x, 1.0f - uvShare.x - halfTexel.x},
                                     {uvShare.y + halfTexel.y, 1.0f - uvShare.y - halfTexel.y}};
    for (int row = 0; row < 3; ++row) {
        if (lines[1][row] >= lines[1][row + 1]) continue;
        for (int column = 0; column < 3; ++column) {
            if (lines[0][column] >= lines[0][column + 1]) continue;
            GlUiBatch::Quad piece = whole;
            // The pieces keep their place within the whole widget, so a fill is cut across all of
            // them as if they were one quad.
            piece.local0 = {lines[0][column], lines[1][row]};
            piece.local1 = {lines[0][column + 1], lines[1][row + 1]};
            // The extent keeps its sign here, unlike in the border sizes above, so a mirrored
            // widget gets mirrored pieces.
            piece.corner0 = placement.origin + placement.extent * piece.local0;
            piece.corner1 = placement.origin + placement.extent * piece.local1;
            glm::vec2 uvFrom(uvLines[0][column], uvLines[1][row]);
            glm::vec2 uvTo(uvLines[0][column + 1], uvLines[1][row + 1]);
            if (column == 1) std::tie(uvFrom.x, uvTo.x) = std::pair(middleLines[0][0], middleLines[0][1]);
            if (row == 1) std::tie(uvFrom.y, uvTo.y) = std::pair(middleLines[1][0], middleLines[1][1]);
            // The shares are mapped through the whole quad's coordinates, which run from v = 1 to
            // v = 0 by default, so the pieces inherit that flip.
            piece.uv0 = glm::mix(whole.uv0, whole.uv1, uvFrom);
            piece.uv1 = glm::mix(whole.uv0, whole.uv1, uvTo);
            batch_.add(texture.id(), piece);
        }
    }
}

void GlUiPass::preparePictures(const PictureRegistry* pictures) {
    if (pictures) pictures_.prepare(*pictures);
}

void GlUiPass::warmUp() {
    // Radial fills are left to their first use: their program is made then.
    batch_.begin(glm::vec2(64.0f));
    for (const auto method :
         {Image::FillMethod::None, Image::FillMethod::Horizontal, Image::FillMethod::Vertical}) {
        GlUiBatch::Quad quad;
        quad.corner1 = glm::vec2(4.0f);
        // Switching between blended and opaque ends the batch's run at every quad, so the six
        // quads go out as six separate draws. The half fill matters too: an amount of 0 would be
        // cut away before drawing.
        for (const bool opaque : {false, true}) {
            quad.color = glm::vec4(1.0f, 1.0f, 1.0f, opaque ? 1.0f : 0.5f);
            quad.fill = {static_cast<int>(method), 0.5f, 0, true};
            quad.opaque = opaque;
            batch_.add(white_.id(), quad);
        }
    }
    batch_.end();
}

}  // namespace engine
