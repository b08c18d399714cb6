#include "app/WindowMode.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/BrowserPage.h"
#include "app/HeadlessRunner.h"
#include "app/TerminationSignal.h"
#include "app/WindowSession.h"
#include "automation/ScriptParser.h"
#include "autoplay/AutoplayReport.h"
#include "content/GameHost.h"

#if HOLDFAST_WINDOW
#include "platform/audio/AudioBackend.h"
#include "platform/sdl/AudioBackendFactory.h"
#include "platform/sdl/RunWindowed.h"
#include "platform/sdl/SdlApplication.h"
#include "platform/system/Log.h"
#endif

namespace holdfast {

namespace {
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

#if HOLDFAST_WINDOW
// A script counts in game seconds: each drawn frame is one fixed step of game time, run as fast as
// the machine draws, so that the same script holds headless and in a window. A recording is mixed in
// real time, so with one the frames are also held to the wall clock; they keep their fixed step, so
// on a machine too busy to draw in time the game slows down instead of taking longer steps, and
// what counts frames (the loading bar) reads the same to the script.
engine::WindowOptions windowOptions(const LaunchOptions& options, const WindowSession& session) {
    engine::WindowOptions window;
    window.dataFolder = session.dataFolder();
    window.systemLanguage = options.systemLanguage;
    window.screenshot = options.screenshot;
    window.frames = options.frames;
    window.drawOnlyKept = options.drawOnlyShots;
    window.quickPictures = options.drawOnlyShots;
    if (options.screenSize) window.size = *options.screenSize;
    window.fontFolders = {options.assets / "fonts"};
    if (options.script) {
        window.fixedDelta = HeadlessRunner::FrameDelta;
        window.pace = options.recordAudio.has_value();
    }
    return window;
}

engine::WindowHooks hooks(WindowSession& session) {
    engine::WindowHooks hooks;
    if (session.scripted())
        hooks.pointer = [&session](engine::Input& input) { session.samplePointer(input); };
    hooks.beforeFrame = [&session](engine::Scene&) { return session.beforeFrame(); };
    hooks.suspend = [&session] { session.suspend(); };
    return hooks;
}

// The mixer opens and takes the effects on another thread while the window and the GL driver
// start (a page, with one thread, does it when the scene is built). What it logs waits for the
// main thread.
struct StartedMixer {
    engine::AudioOutput audio;
    std::vector<std::string> logLines;
};

std::future<StartedMixer> startMixer(const engine::AudioOutputOptions& audioOptions, WindowSession& session) {
#ifdef __EMSCRIPTEN__
    constexpr auto launch = std::launch::deferred;
#else
    constexpr auto launch = std::launch::async;
#endif
    return std::async(launch, [audioOptions, &session] {
        engine::Log::Held held;
        StartedMixer started{engine::openAudioOutput(audioOptions), {}};
        if (!started.audio.error) session.preload(*started.audio.backend);
        started.logLines = held.take();
        return started;
    });
}

// What a window run prints and writes once its loop is over; the exit code.
int finishRun(WindowSession& session, const LaunchOptions& options, int code,
              const std::optional<std::string>& mixerFailure) {
    if (mixerFailure) {
        std::cerr << "holdfast: " << *mixerFailure << '\n';
        return 1;
    }
    if (const AutoplayReport* report = session.autoplayReport()) {
        std::cout << report->text();
        if (options.report && !report->write(*options.report)) return 1;
    }
    if (const auto failure = session.scriptFailure()) {
        std::cerr << *failure << '\n';
        return 1;
    }
    if (const auto error = session.closeEventLog()) {
        std::cerr << "holdfast: " << *error << '\n';
        return 1;
    }
    return code;
}

#ifndef __EMSCRIPTEN__
// The saves are at rest (the loop's end put them there), the report and the event log are written:
// the process ends without taking down the scene, the window, the GL driver and their threads one
// by one, which the system does at once. The mixer alone is closed, as a recording gets its header
// then.
[[noreturn]] void leaveNow(WindowSession& session, const LaunchOptions& options, engine::AudioOutput& audio,
                           int code, const std::optional<std::string>& mixerFailure) {
    code = finishRun(session, options, code, mixerFailure);
    session.closeForExit();
    audio.backend.reset();
    if (TerminationSignal::requested()) code = 128 + TerminationSignal::signal();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}
#endif
#endif
}  // namespace

bool WindowMode::displayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER");
}

std::optional<int> WindowMode::run(const LaunchOptions& options) {
#if HOLDFAST_WINDOW
    std::optional<ScriptParser::Result> parsed;
    if (options.script) {
        parsed = ScriptParser::load(*options.script);
        if (!parsed->ok()) {
            for (const std::string& error : parsed->errors) std::cerr << error << '\n';
            return 1;
        }
    }
    WindowSession session(options, parsed ? &parsed->script : nullptr);
    if (const auto problem = session.open()) {
        std::cerr << "holdfast: " << *problem << '\n';
        // A player who started the game from a menu sees no terminal; automation reads stderr.
        if (!session.scripted()) engine::SdlApplication::showError("Holdfast cannot start", *problem);
        return 1;
    }
    // The mixer opens before anything else touches a sound device and outlives the scene.
    engine::AudioOutputOptions audioOptions;
    audioOptions.record = options.recordAudio;
    if (const auto error = engine::prepareAudioOutput(audioOptions)) {
        std::cerr << "holdfast: " << *error << '\n';
        return 1;
    }
    std::future<StartedMixer> mixer = startMixer(audioOptions, session);
    engine::AudioOutput audio;
    std::optional<std::string> mixerFailure;

    engine::WindowHooks windowHooks = hooks(session);
    // A recording that cannot be made ends the run before its first frame.
    windowHooks.beforeFrame = [&session, &mixerFailure](engine::Scene&) {
        return !mixerFailure && session.beforeFrame();
    };
#ifndef __EMSCRIPTEN__
    windowHooks.leave = [&](int code) { leaveNow(session, options, audio, code, mixerFailure); };
#endif
    const auto build = [&](engine::Scene& scene, engine::Services& services) {
        StartedMixer started = mixer.get();
        for (const std::string& line : started.logLines) engine::Log::line(line);
        audio = std::move(started.audio);
        mixerFailure = audio.error;
        services.audio = audio.backend.get();
        session.build(scene, services);
    };
    // The save writer's thread starts here: started by the build, it would keep the lower priority
    // the build runs at.
    GameHost::saveInBackground();
    const int code = engine::runWindowed(windowOptions(options, session), build, windowHooks);
    BrowserPage::show(nullptr);  // the scene is gone
    return finishRun(session, options, code, mixerFailure);
#else
    (void)options;
    return std::nullopt;
#endif
}

std::string WindowMode::unavailableMessage(const std::string& reason) {
    return "holdfast: " + reason +
           ".\n"
           "To run the game without a window:\n"
           "  holdfast --headless --data-dir DIR --script FILE\n"
           "'holdfast --help' lists every option.\n";
}

}  // namespace holdfast
