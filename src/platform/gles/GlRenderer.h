#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/gles/GlApi.h"
#include "platform/gles/GlPostPass.h"
#include "platform/gles/GlRenderTarget.h"
#include "platform/gles/GlUiPass.h"
#include "platform/gles/GlWorldPass.h"
#include "platform/gles/PixelBuffer.h"

namespace engine {

class FontLibrary;
class Scene;
struct Services;

// Draws a frame of the scene on the current GL context: the world through the first active camera,
// graded by the first active post-processing volume, then the UI canvases on top (never graded).
// The world is drawn into an off-screen target and copied onto the screen through a full-screen
// grading pass when it is multisampled or when that pass is asked for; otherwise it goes straight on
// screen, graded in its own shaders, the vignette laid over it (the same picture for a fraction of the
// work, which matters on software rasterisers). Every program it may use is compiled when the renderer is
// made.
class GlRenderer {
public:
    struct Settings {
        int multisamples = 0;                            // of the world target; 0 or 1 none
        bool fullScreenGrading = true;                   // grade through the off-screen copy
        std::vector<std::filesystem::path> fontFolders;  // searched for the fonts before the system's
    };
    // What a frame draws; both by default. Without the world the screen is only cleared (no grading,
    // no vignette); a way to see what each part of a frame costs.
    struct Layers {
        bool world = true;
        bool interface = true;
    };
    struct FrameStats {
        int meshes = 0;
        int triangles = 0;     // in those meshes
        int sparedPixels = 0;  // of planes left out where planes before them hide them
        int uiDrawCalls = 0;
        bool offScreen = false;  // the world went through the off-screen target and the full-screen pass
    };

    // Needs a current context and, for text, TTF_Init; throws std::runtime_error when a program does
    // not build. Without a font, text is left out (logged once).
    GlRenderer(GlApi api, const Settings& settings);
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // One part of the warm-up: draws a pass in each of its states once (drivers that build code for a
    // state on its first draw do it here), uploads the primitive meshes or the pictures, so that a
    // later frame showing them for the first time pays for none of it. Called between frames after
    // the first, a part each time (the first frame builds what it shows itself, and sooner), while the
    // driver still draws the frame before; true once every part is done.
    bool warmUpStep(const Services& services, glm::ivec2 drawable);
    // Draws the scene onto the default framebuffer of drawable pixels.
    void render(const Scene& scene, glm::ivec2 drawable);
    // The default framebuffer as it stands (before the swap).
    PixelBuffer readPixels(glm::ivec2 drawable) const;

    GlApi api() const { return api_; }
    bool hasText() const { return fonts_ != nullptr; }
    const FrameStats& lastFrame() const { return stats_; }
    void setLayers(Layers layers) { layers_ = layers; }
    const GlUiPass& ui() const { return *ui_; }

private:
    void renderWorld(const Scene& scene, glm::ivec2 drawable);

    GlApi api_;
    int multisamples_;
    bool fullScreenGrading_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<GlWorldPass> world_;
    std::unique_ptr<GlPostPass> post_;
    std::unique_ptr<GlUiPass> ui_;
    GlRenderTarget target_;
    Layers layers_;
    FrameStats stats_;
    static constexpr int WarmUpSteps = 4;
    int warmUpDone_ = 0;
};

}  // namespace engine
