/*
 * Runs a frame: it gathers meshes, camera, light and grading volume from the scene, has the world
 * pass draw them, then draws the interface on top. The world takes one of two routes, through
 * target_ and the full-screen pass or straight to the default framebuffer, and the second also
 * serves when the target is refused. The same sample and grading settings steer the constructor,
 * the warm-up and each world draw, so the three conditions have to stay in step.
 */
#include "platform/gles/GlRenderer.h"

#include "platform/gles/FontLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/system/Log.h"

namespace engine {

namespace {
// What the world pass needs from the scene this frame, found in one walk over its objects.
struct WorldScan {
    const Camera* camera = nullptr;
    const DirectionalLight* light = nullptr;
    const PostProcessVolume* volume = nullptr;
};
}  // namespace

// The display face is only tried once the body face has opened. ui_ receives a plain pointer to
// the library, null when there is none; fonts_ is declared before ui_ and is therefore destroyed
// after it.
GlRenderer::GlRenderer(GlApi api, const Settings& settings)
    : api_(api), multisamples_(settings.multisamples), fullScreenGrading_(settings.fullScreenGrading) {
    std::string error;
    fonts_ = FontLibrary::open(FontLibrary::standardLocations(TextFace::Body, settings.fontFolders), &error);
    if (!fonts_)
        Log::line("text: " + error + "; labels are not drawn");
    else if (!fonts_->openDisplay(FontLibrary::standardLocations(TextFace::Display, settings.fontFolders)))
        Log::line(std::string("text: no readable ") + FontLibrary::fileOf(TextFace::Display) +
                  " (install fonts-dosis); large text is set in the body face");
    world_ = std::make_unique<GlWorldPass>(api);
    post_ = std::make_unique<GlPostPass>(api, multisamples_ >= 2 || fullScreenGrading_);
    ui_ = std::make_unique<GlUiPass>(api, fonts_.get());
}

// Defined here because the header only forward-declares FontLibrary, and unique_ptr needs the
// complete type to delete it.
GlRenderer::~GlRenderer() = default;

// Each call runs the case numbered by warmUpDone_ and moves on by one. The fourth call raises it
// from 3 to 4 and returns true; later calls reach the default and do nothing.
bool GlRenderer::warmUpStep(const Services& services, glm::ivec2 drawable) {
    // Every target and blending state a frame can use, once, a part at a time. Without multisampling
    // or full-screen grading the world is always drawn straight on screen: no off-screen target is
    // made for it. What is drawn here lands on the back buffer, which the next frame clears.
    const bool offScreen = multisamples_ >= 2 || fullScreenGrading_;
    PostProcessProfile vignetted;
    vignetted.vignette = 0.5f;
    switch (warmUpDone_) {
        case 0:
            world_->prepareMeshes();
            if (offScreen && target_.resize(drawable, multisamples_)) {
                target_.bindForDrawing();
                world_->warmUp();
                target_.resolve();
            }
            glViewport(0, 0, drawable.x, drawable.y);
            // Done on screen even when the off-screen target was warmed up, since a frame can
            // still take the direct route.
            world_->warmUp();
            break;
        case 1:
            glViewport(0, 0, drawable.x, drawable.y);
            // Relies on step 0 having sized target_, so the order of the cases matters.
            if (offScreen) post_->draw(target_.texture(), vignetted);
            post_->drawVignette(vignetted);
            break;
        case 2:
            ui_->preparePictures(services.pictures);
            break;
        case 3:
            ui_->warmUp();
            break;
        default:
            return true;
    }
    ++warmUpDone_;
    return warmUpDone_ >= WarmUpSteps;
}

void GlRenderer::render(const Scene& scene, glm::ivec2 drawable) {
    const glm::vec2 screen(drawable);
    stats_ = {};
    if (layers_.world) {
        renderWorld(scene, drawable);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawable.x, drawable.y);
        world_->draw(nullptr, nullptr, screen);
    }
    if (layers_.interface) {
        ui_->draw(scene, screen);
        stats_.uiDrawCalls = ui_->drawCalls();
    }
}

// Meshes are queued during the walk and drawn after it, because the camera, light or volume may
// come later in the scene than the meshes they affect.
void GlRenderer::renderWorld(const Scene& scene, glm::ivec2 drawable) {
    const ModelRegistry* models = scene.services().models;
    WorldScan scan;
    for (const auto& object : scene.objects()) {
        if (object->isTemplate() || object->isDestroyed() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (!component->enabled) continue;
            const Component* c = component.get();
            // For camera, light and volume the first enabled one in scene order wins; further ones
            // match no branch and are ignored.
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(c))
                world_->add(*mesh, models);
            else if (const auto* camera = dynamic_cast<const Camera*>(c); camera && !scan.camera)
                scan.camera = camera;
            else if (const auto* light = dynamic_cast<const DirectionalLight*>(c); light && !scan.light)
                scan.light = light;
            else if (const auto* volume = dynamic_cast<const PostProcessVolume*>(c); volume && !scan.volume)
                scan.volume = volume;
        }
    }

    const glm::vec2 screen(drawable);
    const PostProcessProfile profile = scan.volume ? scan.volume->effective() : PostProcessProfile{};
    // With 4 samples this is true whatever the profile; with 0 samples and full-screen grading on,
    // a neutral profile still goes straight to the screen.
    const bool offScreen = multisamples_ >= 2 || (fullScreenGrading_ && !profile.isNeutral());
    // When the direct route is chosen, the short circuit keeps resize from running, so no buffers
    // are made or changed.
    stats_.offScreen = offScreen && target_.resize(drawable, multisamples_);
    if (stats_.offScreen) {
        target_.bindForDrawing();
        // No profile is passed here: the full-screen pass below applies it, and passing it here as
        // well would grade the picture twice.
        world_->draw(scan.camera, scan.light, screen);
        target_.resolve();
        // resolve() rebinds the default framebuffer but leaves the viewport as bindForDrawing set
        // it.
        glViewport(0, 0, drawable.x, drawable.y);
        post_->draw(target_.texture(), profile);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawable.x, drawable.y);
        world_->draw(scan.camera, scan.light, screen, profile);
        post_->drawVignette(profile);
    }
    stats_.meshes = world_->drawnCount();
    stats_.triangles = world_->drawnTriangles();
    stats_.sparedPixels = world_->sparedPixels();
}

PixelBuffer GlRenderer::readPixels(glm::ivec2 drawable) const {
    if (drawable.x <= 0 || drawable.y <= 0) return {};
    // Widened before multiplying so that the byte count is not worked out in int; 1920 x 1080
    // needs 8,294,400 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(drawable.x) *
                                     static_cast<std::size_t>(drawable.y) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first, and the rows go into the PixelBuffer in that order.
    glReadPixels(0, 0, drawable.x, drawable.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return PixelBuffer(drawable.x, drawable.y, std::move(pixels));
}

}  // namespace engine
