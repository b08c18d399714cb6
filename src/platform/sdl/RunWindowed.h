#pragma once

#include <functional>

#include "platform/sdl/WindowOptions.h"

namespace engine {

class Scene;
struct Services;

// Builds the game's objects into the scene; the services already hold the device's clock, input,
// application, models, pictures and audio, and the builder adds those it owns (events, preferences,
// resources …), which must outlive the call to runWindowed. It may put the audio backend there too,
// in place of the options' one: the backend in the services is the one updated every frame. It runs,
// and the scene's start hooks after it, while SDL and the GL driver start, on another thread: neither
// may draw or call SDL, and the device's services are the only ones of the window they may touch.
using WindowSceneBuilder = std::function<void(Scene& scene, Services& services)>;

// The game in a window: opens it while building and beginning the scene, runs it until the window
// closes (or a hook or the frame count ends it) and writes the screenshot if asked. Returns the exit
// code: 0, or 1 when no window could be opened (the reason is logged) or the screenshot could not be
// written.
int runWindowed(const WindowOptions& options, const WindowSceneBuilder& build, const WindowHooks& hooks = {});

}  // namespace engine
