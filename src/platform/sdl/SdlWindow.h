#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/gles/GlApi.h"

namespace engine {

// The game's window with its GL context: OpenGL ES 3.0 where the system offers it, else desktop
// OpenGL 3.3 core. Resizable and high-DPI aware: the drawable (pixels) may be larger than the window
// (points). Needs a started SdlSession.
class SdlWindow {
public:
    struct Settings {
        std::string title = "Holdfast";
        glm::ivec2 size{540, 960};  // portrait, in window points
        bool fullscreen = false;
        bool hidden = false;
        std::optional<GlApi> api;  // only this API; both in turn when absent
    };

    // The window and a current context; null and the reason when neither API gives a context.
    static std::unique_ptr<SdlWindow> open(const Settings& settings, std::string* error = nullptr);

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    SDL_Window* handle() const { return window_; }
    Uint32 id() const { return SDL_GetWindowID(window_); }
    GlApi api() const { return api_; }
    // The GL version string of the context, for the log.
    std::string describe() const;
    // The context draws on the CPU (Mesa's llvmpipe or softpipe, or another software rasteriser).
    bool isSoftware() const;

    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    bool isFullscreen() const;
    void toggleFullscreen();

    // Asks for swaps every `interval` vertical blanks (0: at once); false when the driver refuses.
    bool setSwapInterval(int interval);
    void swap() { SDL_GL_SwapWindow(window_); }

private:
    SdlWindow(SDL_Window* window, SDL_GLContext context, GlApi api)
        : window_(window), context_(context), api_(api) {}

    SDL_Window* window_;
    SDL_GLContext context_;
    GlApi api_;
};

}  // namespace engine
