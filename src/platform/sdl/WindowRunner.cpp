#include "platform/sdl/WindowRunner.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/gles/GlRenderer.h"
#include "platform/gles/PngFile.h"
#include "platform/gles/ShaderCompilerPages.h"
#include "platform/render/BuiltInPictures.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/BrowserFrame.h"
#include "platform/sdl/SdlApplication.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/system/Log.h"
#include "platform/system/Preferences.h"
#include "platform/system/ThreadPriority.h"

namespace engine {

namespace {
constexpr float FirstFrameDelta = 1.0f / 60.0f;
constexpr int DefaultMultisamples = 4;
#ifndef __EMSCRIPTEN__
constexpr Uint32 BackgroundPollMilliseconds = 50;
#endif

bool isFullscreenKey(const SDL_KeyboardEvent& key) {
    return !key.repeat &&
           (key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT)));
}
}  // namespace

WindowRunner::WindowRunner(WindowOptions options) : options_(std::move(options)) {}

WindowRunner::~WindowRunner() {
    // The attached scene may be gone already; its stages are never run after its runner is. GL objects go
    // while their context still exists, SDL last.
#ifdef __EMSCRIPTEN__
    if (session_) SDL_DelEventWatch(&WindowRunner::watchPageHidden, this);
#endif
    renderer_.reset();
    window_.reset();
    haptics_.reset();
    session_.reset();
}

std::optional<std::string> WindowRunner::open(const std::function<void()>& meanwhile) {
    fillInServices();
    std::optional<std::string> error;
#ifdef __EMSCRIPTEN__
    // A page has one thread: the pictures, the display, then the work handed in, in turn.
    BuiltInPictures::addTo(pictures_);
    error = openDisplay();
#else
    // The built-in pictures are painted and the work handed in is done (the game's scene is built) on
    // another thread while SDL and the GL driver start. The log's sink belongs to this thread, so the
    // lines of both wait until they meet again, and then go out in the order the steps had one after
    // the other: the display's first.
    std::vector<std::string> displayLines;
    std::vector<std::string> workerLines;
    {
        std::jthread worker([this, &meanwhile, &workerLines] {
            // The display's start decides when the first frame shows; this is done well before.
            ThreadPriority::giveWay();
            Log::Held held;
            BuiltInPictures::addTo(pictures_);
            if (meanwhile) meanwhile();
            workerLines = held.take();
        });
        Log::Held held;
        error = openDisplay();
        displayLines = held.take();
    }
    for (const std::string& line : displayLines) Log::line(line);
    for (const std::string& line : workerLines) Log::line(line);
#endif
    if (error) return error;
    application_->setHaptics(haptics_.get());
    input_.setScreenSize(glm::vec2(drawable_));
#ifdef __EMSCRIPTEN__
    SDL_AddEventWatch(&WindowRunner::watchPageHidden, this);
    if (meanwhile) meanwhile();
#endif
    return std::nullopt;
}

void WindowRunner::fillInServices() {
    // Nothing here asks SDL to be started: the work done while the display starts may read all of it.
    application_ = std::make_unique<SdlApplication>(nullptr, nullptr);
    application_->setSystemLanguage(options_.systemLanguage.value_or(SdlApplication::preferredLanguage()));
    application_->setDataFolder(options_.dataFolder.value_or(
        SdlApplication::prefFolder(options_.organisation, options_.applicationName)));
    // The size asked for until the window tells its own.
    input_.setScreenSize(glm::vec2(options_.size));
    services_.clock = &clock_;
    services_.input = &input_;
    services_.application = application_.get();
    services_.audio = options_.audio;
    services_.models = &models_;
    services_.pictures = &pictures_;
    services_.frames = this;
}

std::optional<std::string> WindowRunner::openDisplay() {
    std::string error;
    session_ = SdlSession::start(&error);
    if (!session_) return error;
    SdlWindow::Settings settings;
    settings.title = options_.title;
    settings.size = options_.size;
    settings.fullscreen = options_.fullscreen;
    settings.hidden = options_.hidden;
    settings.api = options_.api;
    window_ = SdlWindow::open(settings, &error);
    if (!window_) return error;
    Log::line("window: " + window_->describe());
    // The driver's start ran most of its compiler once: the programs need only a part of it again.
    ShaderCompilerPages::release();
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver && std::string_view(driver) == "offscreen";
    try {
        const bool software = window_->isSoftware();
        GlRenderer::Settings drawing;
        drawing.multisamples = options_.multisamples.value_or(software ? 0 : DefaultMultisamples);
        drawing.fullScreenGrading = options_.fullScreenGrading.value_or(!software);
        drawing.fontFolders = options_.fontFolders;
        renderer_ = std::make_unique<GlRenderer>(window_->api(), drawing);
    } catch (const std::exception& fault) {
        return std::string("the renderer cannot start: ") + fault.what();
    }
    haptics_ = std::make_unique<SdlHaptics>();
    drawable_ = window_->drawableSize();
    return std::nullopt;
}

#ifdef __EMSCRIPTEN__
// A hidden page may be closed at any moment without another frame: what the player set is written
// while the page is still being hidden, not when the event is next read.
int WindowRunner::watchPageHidden(void* runner, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN) {
        auto& self = *static_cast<WindowRunner*>(runner);
        self.pointer_.release();
        if (self.services_.preferences) self.services_.preferences->Flush();
    }
    return 0;
}
#endif

void WindowRunner::setAudio(AudioBackend* audio) {
    options_.audio = audio;
    services_.audio = audio;
}

void WindowRunner::attach(Scene& scene, const WindowHooks& hooks) {
    attached_ = &scene;
    suspend_ = hooks.suspend;
    if (hooks.pointer)
        scene.setInputStage([this, pointer = hooks.pointer] { pointer(input_); });
    else
        scene.setInputStage([this] { pointer_.sampleInto(input_); });
    scene.setRenderStage([this, &scene] {
        if (!options_.drawOnlyKept) renderer_->render(scene, drawable_);
    });
}

int WindowRunner::run(Scene& scene, const WindowHooks& hooks) {
    attach(scene, hooks);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool first = true;
    const std::int64_t start = framesRun_;
    closed_ = false;
    while (!(options_.frames && framesRun_ - start >= *options_.frames)) {
        if (hooks.beforeFrame && !hooks.beforeFrame(scene)) break;
        const auto now = Clock::now();
        const float measured = std::chrono::duration<float>(now - last).count();
        last = now;
        const float delta = options_.fixedDelta.value_or(first ? FirstFrameDelta : measured);
        first = false;
        if (!frame(scene, delta)) break;
#ifdef __EMSCRIPTEN__
        BrowserFrame::handBack(options_.pace);
#else
        if (options_.pace) std::this_thread::sleep_for(pacer_.wait(Clock::now()));
#endif
    }
    if (suspend_) suspend_();
    if (!options_.screenshot) return 0;
    if (const auto error = screenshot(scene, *options_.screenshot)) {
        Log::line("screenshot: " + *error);
        return 1;
    }
    return 0;
}

bool WindowRunner::frame(Scene& scene, float delta) {
    if (attached_ != &scene) attach(scene, {});
    pumpEvents();
    if (closed_) return false;
    if (inBackground_) {
        // The game stands still (no frame, no game time) until it is shown again.
#ifndef __EMSCRIPTEN__
        SDL_Delay(BackgroundPollMilliseconds);
#endif
        return true;
    }
    applyPacing();
    input_.setScreenSize(glm::vec2(drawable_));
    scene.frame(delta);
    if (services_.audio) services_.audio->update(scene.deltaTime());
    // While only the pictures kept are drawn there is no frame to show.
    if (!options_.drawOnlyKept) window_->swap();
    // Between frames, after the first: the driver draws the frame just swapped on its own threads
    // meanwhile, and the next frame clears what a part draws.
    if (framesRun_ > 0 && !warmedUp_) warmUpStep();
    // An off-screen surface's swap neither presents nor waits, so nothing holds the game to the drawing:
    // the driver would queue frame after frame of commands and vertex stores, hundreds of megabytes.
    if (offscreen_) glFinish();
    ++framesRun_;
    return true;
}

void WindowRunner::warmUpStep() {
    warmedUp_ = renderer_->warmUpStep(services_, drawable_);
    // Every state is built: of the compiler only what a state never seen yet needs comes back.
    if (warmedUp_) ShaderCompilerPages::release();
}

std::optional<std::string> WindowRunner::screenshot(Scene& scene, const std::filesystem::path& path) {
    renderer_->render(scene, drawable_);
    const auto packing = options_.quickPictures ? PngFile::Packing::Quick : PngFile::Packing::Small;
    return PngFile::write(path, renderer_->readPixels(drawable_), packing);
}

std::optional<std::string> WindowRunner::writeFrame(const std::filesystem::path& file) {
    if (!attached_) return "no scene on screen yet";
    return screenshot(*attached_, file);
}

void WindowRunner::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                closed_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                // A phone takes the GL surface away: nothing may be drawn until the game comes back.
                // It may end a process in the background without a word: what must last goes now.
                if (!inBackground_ && suspend_) suspend_();
                inBackground_ = true;
                pointer_.release();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                inBackground_ = false;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
#ifdef __EMSCRIPTEN__
                // A page in a background tab, or under another app on a phone, is in the background.
                if (event.window.event == SDL_WINDOWEVENT_HIDDEN) inBackground_ = true;
                if (event.window.event == SDL_WINDOWEVENT_SHOWN) inBackground_ = false;
#endif
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.release();
                break;
            case SDL_KEYDOWN:
                if (isFullscreenKey(event.key)) window_->toggleFullscreen();
                break;
            default:
                pointer_.handle(event, window_->windowSize(), drawable_);
                break;
        }
    }
    // Resizes, fullscreen and moves between screens of other densities all show here.
    drawable_ = window_->drawableSize();
}

void WindowRunner::applyPacing() {
    const Application& app = *application_;
    if (app.vSyncCount() != vSyncApplied_) {
        vSyncApplied_ = app.vSyncCount();
        if (!window_->setSwapInterval(std::max(vSyncApplied_, 0)))
            Log::line("window: the driver refuses a swap interval of " + std::to_string(vSyncApplied_) +
                      "; frames are paced by sleeping");
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window_->handle());
        refreshRate_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    }
    // A fixed step held to the wall clock lasts its own length, whatever rate the game asks for.
    if (options_.fixedDelta && *options_.fixedDelta > 0.0f)
        pacer_.setRate(1.0 / *options_.fixedDelta);
    else
        pacer_.setRate(FramePacer::rateFor(app.targetFrameRate(), app.vSyncCount(), refreshRate_));
    if (app.sleepTimeout() != sleepTimeoutApplied_) {
        sleepTimeoutApplied_ = app.sleepTimeout();
        if (sleepTimeoutApplied_ == Application::SleepNever)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

}  // namespace engine
