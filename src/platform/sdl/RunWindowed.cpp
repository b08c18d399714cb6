#include "platform/sdl/RunWindowed.h"

#include <exception>

#include "platform/scene/Scene.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/system/Log.h"

namespace engine {

int runWindowed(const WindowOptions& options, const WindowSceneBuilder& build, const WindowHooks& hooks) {
    WindowRunner runner(options);
    // After the runner: the scene goes first, while the window's services still exist.
    Scene scene(runner.services());
    // The scene is built and begun while the display starts (its start hooks see the window's size
    // as asked for; the first frame's updates see the drawable's own); a fault of the build reaches
    // the caller as it would have from a build after it.
    std::exception_ptr buildFault;
    const auto buildScene = [&] {
        try {
            if (build) build(scene, runner.services());
            scene.begin();
        } catch (...) {
            buildFault = std::current_exception();
        }
    };
    if (const auto error = runner.open(buildScene)) {
        Log::line("window: " + *error);
        return 1;
    }
    if (buildFault) std::rethrow_exception(buildFault);
    const int code = runner.run(scene, hooks);
    if (hooks.leave) hooks.leave(code);
    return code;
}

}  // namespace engine
