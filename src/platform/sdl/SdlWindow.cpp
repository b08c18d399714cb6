#include "platform/sdl/SdlWindow.h"

#include <epoxy/gl.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A browser names its GL "WebKit WebGL" whatever draws it; the rasteriser's own name is asked for.
EM_JS(int, browserGlIsSoftware, (), {
    var info = GLctx && GLctx.getExtension("WEBGL_debug_renderer_info");
    var name = info ? String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    // A pattern as text: the formatter would put spaces into a literal one.
    return new RegExp("SwiftShader|llvmpipe|softpipe|Software", "i").test(name) ? 1 : 0;
});
#endif

namespace engine {

namespace {

struct ContextRequest {
    GlApi api;
    int profile;
    int major;
    int minor;
    int leastVersion;  // as epoxy counts: 30 for 3.0
};

constexpr ContextRequest Requests[] = {
    {GlApi::Es30, SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 30},
    {GlApi::Core33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 33},
};

void askFor(const ContextRequest& request) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The world is drawn straight on screen when there is nothing to grade: it needs depth there too.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// Before epoxy first resolves a GL function it asks whether the current context is GLX's, by looking
// for a GLX library among those loaded. Where none is (a context through EGL: Wayland, the off-screen
// driver), every such question searches the library folders again, a couple of hundred times before
// the first frame. Loaded once and kept, the library answers each at once.
void keepGlxLibraryLoaded() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    static void* const library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    (void)library;
#endif
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const Settings& settings, std::string* error) {
    keepGlxLibraryLoaded();
    std::string reasons;
    for (const ContextRequest& request : Requests) {
        if (settings.api && *settings.api != request.api) continue;
        // The context's kind must be asked for before the window exists.
        askFor(request);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
        SDL_Window* window =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.size.x, settings.size.y, flags);
        SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (context && SDL_GL_MakeCurrent(window, context) == 0 &&
            epoxy_gl_version() >= request.leastVersion &&
            epoxy_is_desktop_gl() == (request.api == GlApi::Core33))
            return std::unique_ptr<SdlWindow>(new SdlWindow(window, context, request.api));
        reasons += std::string(reasons.empty() ? "" : "; ") +
                   (request.api == GlApi::Es30 ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") +
                   (context ? "the context is too old" : SDL_GetError());
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // The next attempt may need another GL library.
        SDL_GL_UnloadLibrary();
    }
    if (error) *error = "no GL context: " + reasons;
    return nullptr;
}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

std::string SdlWindow::describe() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

bool SdlWindow::isSoftware() const {
#ifdef __EMSCRIPTEN__
    return browserGlIsSoftware() != 0;
#endif
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    const std::string name(renderer);
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

glm::ivec2 SdlWindow::drawableSize() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::windowSize() const {
    glm::ivec2 size(0);
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::setSwapInterval(int interval) {
    if (SDL_GL_SetSwapInterval(interval) == 0) return true;
    // Some drivers take only 0 and 1.
    return interval > 1 && SDL_GL_SetSwapInterval(1) == 0;
}

}  // namespace engine
