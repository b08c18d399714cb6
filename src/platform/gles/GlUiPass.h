#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/gles/GlApi.h"
#include "platform/gles/GlPictureCache.h"
#include "platform/gles/GlTextPainter.h"
#include "platform/gles/GlTexture.h"
#include "platform/gles/GlUiBatch.h"
#include "platform/ui/UiLayout.h"

namespace engine {

class FontLibrary;
class Image;
class Label;
class PictureRegistry;
class Scene;

// Draws every canvas over the screen in the UI's draw order: images (colour or picture, partly
// filled), labels and texts. A button or toggle tints the image on its own object while pressed or
// not interactable. Pictures with a border (rounded panels and buttons) are stretched in nine pieces so
// their corners keep their shape.
class GlUiPass {
public:
    static constexpr glm::vec4 PressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr glm::vec4 DisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    // The picture a label's plate is cut from (it keeps its rounded corners at any size).
    static constexpr const char* PlatePicture = "roundedRect";

    // Without fonts, text is left out.
    GlUiPass(GlApi api, FontLibrary* fonts);

    void draw(const Scene& scene, glm::vec2 screen);
    int drawCalls() const { return batch_.drawCalls(); }
    const GlTextPainter* text() const { return text_.get(); }

    // Uploads every picture of the registry not uploaded yet.
    void preparePictures(const PictureRegistry* pictures);
    // Draws one quad with no fill and one in each fill along an axis, opaque and blended (drivers that
    // compile on first use do it here).
    void warmUp();

private:
    void drawObject(const SceneObject& object, const UiLayout::Placement& placement,
                    const PictureRegistry* pictures);
    // A label's plate: the rounded picture behind where its text lands.
    void drawPlate(const Label& label, const UiLayout::Placement& placement, const glm::vec4& tint,
                   const PictureRegistry* pictures);
    void drawImage(const Image& image, const UiLayout::Placement& placement, const glm::vec4& tint,
                   const PictureRegistry* pictures);
    // A picture with a border in nine pieces: corners kept, edges stretched along, the middle both ways.
    void addSliced(const GlTexture& texture, int border, const UiLayout::Placement& placement,
                   const GlUiBatch::Quad& whole);

    GlUiBatch batch_;
    GlTexture white_;
    GlPictureCache pictures_;
    std::unique_ptr<GlTextPainter> text_;
};

}  // namespace engine
