#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/FrameGrabber.h"
#include "platform/input/Input.h"
#include "platform/render/ModelRegistry.h"
#include "platform/render/PictureRegistry.h"
#include "platform/scene/Services.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlPointer.h"
#include "platform/sdl/WindowOptions.h"
#include "platform/system/Clock.h"

namespace engine {

class GlRenderer;
class Scene;
class SdlApplication;
class SdlHaptics;
class SdlSession;
class SdlWindow;

// The game on a device: owns SDL, the window and its renderer, and the device side of the services
// (clock, pointer input, application, models and pictures, and the audio backend it is given). It
// plugs its input and render stages into a scene and runs the main loop with real frame deltas.
class WindowRunner : public FrameGrabber {
public:
    explicit WindowRunner(WindowOptions options);
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;
    ~WindowRunner();

    // Fills in the services, starts SDL, opens the window and builds the renderer; the reason when it
    // cannot. The renderer warms up a part at a time between the frames after the first. The work
    // given (the game builds its scene there) is done while SDL and the GL driver start, on another
    // thread where there are threads, at a lower priority (threads it starts keep it), after the
    // display's start where there are not (a page); it may read and add to the services, but neither
    // draw nor touch SDL. Its log lines reach the log once
    // the work and the display's start are both done.
    std::optional<std::string> open(const std::function<void()>& meanwhile = {});

    const WindowOptions& options() const { return options_; }
    // What a scene made for this window uses; the caller may add the services it owns.
    Services& services() { return services_; }
    Input& input() { return input_; }
    SdlApplication& application() { return *application_; }
    ModelRegistry& models() { return models_; }
    PictureRegistry& pictures() { return pictures_; }
    // The audio backend to update each frame (and offer the scene); null for none. Not owned.
    void setAudio(AudioBackend* audio);
    // Whether the frames run are drawn or only the pictures kept (WindowOptions::drawOnlyKept).
    void setDrawOnlyKept(bool only) { options_.drawOnlyKept = only; }
    GlRenderer& renderer() { return *renderer_; }
    SdlWindow& window() { return *window_; }
    glm::ivec2 drawableSize() const { return drawable_; }

    // Runs frames of the scene until the window closes, a hook ends it or the frame count (counted from
    // this call) is reached; then writes the screenshot if one was asked for. The exit code: 0, or 1
    // when the screenshot could not be written.
    int run(Scene& scene, const WindowHooks& hooks = {});
    // One frame of delta seconds (input, logic, render, audio, swap); false when the window was closed.
    // While a phone has the game in the background no frame runs (the call only waits for events).
    bool frame(Scene& scene, float delta);
    // Draws the scene again as it stands and writes it as a PNG; the reason when it cannot.
    std::optional<std::string> screenshot(Scene& scene, const std::filesystem::path& path);
    // The same for the scene attached (scripts' "shot" lines).
    std::optional<std::string> writeFrame(const std::filesystem::path& file) override;
    std::int64_t framesRun() const { return framesRun_; }

private:
    void fillInServices();
    // SDL, the window, its GL context and the renderer, not warmed up yet.
    std::optional<std::string> openDisplay();
    void attach(Scene& scene, const WindowHooks& hooks);
    void pumpEvents();
    void applyPacing();
    // The renderer's next part of the warm-up; once it is all done, the compiler's pages go.
    void warmUpStep();
#ifdef __EMSCRIPTEN__
    static int watchPageHidden(void* runner, union SDL_Event* event);
#endif

    WindowOptions options_;
    std::unique_ptr<SdlSession> session_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlHaptics> haptics_;
    std::unique_ptr<SdlApplication> application_;
    Clock clock_;
    Input input_;
    SdlPointer pointer_;
    ModelRegistry models_;
    PictureRegistry pictures_{false};  // the built-in ones are painted as the window opens
    Services services_;
    FramePacer pacer_;
    glm::ivec2 drawable_{0};
    bool closed_ = false;
    bool inBackground_ = false;
    std::function<void()> suspend_;  // the hook's, from the scene attached
    bool offscreen_ = false;         // SDL's off-screen driver: a swap does not wait for the frame
    int vSyncApplied_ = -1;
    int refreshRate_ = 0;
    int sleepTimeoutApplied_ = 0;
    std::int64_t framesRun_ = 0;
    bool warmedUp_ = false;
    Scene* attached_ = nullptr;  // the scene whose stages are ours (compared, never followed)
};

}  // namespace engine
