#include "app/WindowMode.h"

#include <cstdlib>
#include <iostream>

#include "app/WindowSession.h"

#if HOLDFAST_WINDOW
#include "platform/AudioBackend.h"
#include "platform/sdl/AudioBackendFactory.h"
#include "platform/sdl/RunWindowed.h"
#endif

namespace holdfast {

namespace {
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}
}  // namespace

bool WindowMode::displayAvailable() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER");
}

std::optional<int> WindowMode::run(const LaunchOptions& options) {
#if HOLDFAST_WINDOW
    WindowSession session(options);
    if (const auto problem = session.open()) {
        std::cerr << "holdfast: " << *problem << '\n';
        return 1;
    }
    // The mixer opens before anything else touches a sound device and outlives the scene.
    engine::AudioOutputOptions audioOptions;
    audioOptions.record = options.recordAudio;
    engine::AudioOutput audio = engine::makeAudioBackend(audioOptions);
    if (audio.error) {
        std::cerr << "holdfast: " << *audio.error << '\n';
        return 1;
    }
    session.preload(*audio.backend);

    engine::WindowOptions window;
    window.dataFolder = options.dataDir;
    window.systemLanguage = options.systemLanguage;
    window.screenshot = options.screenshot;
    window.frames = options.frames;
    window.fontFolders = {options.assets / "fonts"};
    window.audio = audio.backend.get();
    engine::WindowHooks hooks;
    hooks.beforeFrame = [&session](engine::Scene&) {
        session.beforeFrame();
        return true;
    };
    return engine::runWindowed(
        window, [&session](engine::Scene& scene, engine::Services& services) { session.build(scene, services); },
        hooks);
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
