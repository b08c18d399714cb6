#include "platform/sdl/RunWindowed.h"

#include "platform/scene/Scene.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/system/Log.h"

namespace engine {

int runWindowed(const WindowOptions& options, const WindowSceneBuilder& build, const WindowHooks& hooks) {
    WindowRunner runner(options);
    if (const auto error = runner.open()) {
        Log::line("window: " + *error);
        return 1;
    }
    // After the runner: the scene goes first, while the window's services still exist.
    Scene scene(runner.services());
    if (build) build(scene, runner.services());
    scene.begin();
    const int code = runner.run(scene, hooks);
    if (hooks.leave) hooks.leave(code);
    return code;
}

}  // namespace engine
