/*
 * Turns the scene's images and texts into quads of one batch, once a frame. draw() visits the
 * objects in draw order between the batch's begin() and end(), and drawObject() hands each enabled
 * component to drawImage() or to the text painter. Both add to the same batch, so pictures and
 * text keep their order. Textures come from the picture cache, with a single white pixel in their
 * place where there is none.
 */
#include "platform/sdl/GlUiPass.h"

#include <algorithm>
#include <cmath>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Selectable.h"
#include "platform/Services.h"
#include "platform/Text.h"

namespace engine {

namespace {
constexpr std::uint8_t WhitePixel[4] = {255, 255, 255, 255};

// The tint is multiplied into the image's colour, so white, given without an enabled widget,
// changes nothing.
glm::vec4 tintOf(const SceneObject& object) {
    const Selectable* widget = object.GetComponent<Selectable>();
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
    // The batch takes a plain number, so the enum's values must stay in step with GlUiBatch::Fill.
    fill.method = static_cast<int>(image.fillMethod);
    fill.amount = image.visibleFill();
    // An origin out of range falls back to 0: 3 is kept for a radial fill but becomes 0 for a
    // horizontal one.
    const int origins = image.fillMethod == Image::FillMethod::Radial360 ? 4 : 2;
    fill.origin = image.fillOrigin >= 0 && image.fillOrigin < origins ? image.fillOrigin : 0;
    fill.clockwise = image.fillClockwise;
    return fill;
}
}  // namespace

GlUiPass::GlUiPass(GlApi api, FontLibrary* fonts) : batch_(api), white_(1, 1, WhitePixel, false) {
    // Without fonts text_ stays null, and drawObject() passes over labels and texts.
    if (fonts) text_ = std::make_unique<GlTextPainter>(*fonts);
}

void GlUiPass::draw(const Scene& scene, glm::vec2 screen) {
    const PictureRegistry* pictures = scene.services().pictures;
    batch_.begin(screen);
    UiLayout::visitInDrawOrder(scene, false, [&](SceneObject& object, const UiLayout::Placement& placement) {
        drawObject(object, placement, pictures);
    });
    batch_.end();
    if (text_) text_->endFrame();
}

void GlUiPass::drawObject(const SceneObject& object, const UiLayout::Placement& placement,
                          const PictureRegistry* pictures) {
    // Components draw in list order, so an image listed before a label of the same object lies
    // beneath it.
    for (const auto& component : object.components()) {
        if (!component->enabled) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            drawImage(*image, placement, tintOf(object), pictures);
        } else if (text_) {
            // The absolute value keeps the text's scale positive when the placement's is negative.
            const float unitScale = std::abs(placement.unitScale.y);
            if (const auto* label = dynamic_cast<const Label*>(component.get()))
                text_->draw(*label, placement.rect(), unitScale, batch_);
            else if (const auto* text = dynamic_cast<const Text*>(component.get()))
                text_->draw(*text, placement.rect(), unitScale, batch_);
        }
    }
}

void GlUiPass::drawImage(const Image& image, const UiLayout::Placement& placement, const glm::vec4& tint,
                         const PictureRegistry* pictures) {
    const glm::vec4 color = image.color * tint;
    // Returning before the cache lookup means that an invisible image uploads no texture.
    if (!(color.a > 0.0f) || image.visibleFill() <= 0.0f) return;
    // A null from the cache is allowed: the quad is then drawn with the white pixel in the image's
    // colour.
    const GlTexture* texture = image.picture.empty() ? &white_ : pictures_.find(image.picture, pictures);
    GlUiBatch::Quad quad;
    quad.corner0 = placement.origin;
    quad.corner1 = placement.origin + placement.extent;
    quad.color = color;
    quad.fill = fillOf(image);
    // A picture may have transparent pixels of its own, so only the white pixel at full alpha goes
    // without blending.
    quad.opaque = color.a >= 1.0f && (!texture || texture == &white_);
    batch_.add((texture ? texture : &white_)->id(), quad);
}

// Uploads the pictures, then draws 4 * 2 = 8 small quads, each fill method with and without
// blending, so that these cases have run once before a real frame needs them. The quads land in
// whatever framebuffer is bound.
void GlUiPass::warmUp(const PictureRegistry* pictures) {
    if (pictures) pictures_.prepare(*pictures);
    batch_.begin(glm::vec2(64.0f));
    for (int method = 0; method <= 3; ++method) {
        GlUiBatch::Quad quad;
        quad.corner1 = glm::vec2(4.0f);
        for (const bool opaque : {false, true}) {
            quad.color = glm::vec4(1.0f, 1.0f, 1.0f, opaque ? 1.0f : 0.5f);
            quad.fill = {method, 0.5f, 0, true};
            quad.opaque = opaque;
            batch_.add(white_.id(), quad);
        }
    }
    batch_.end();
}

}  // namespace engine
