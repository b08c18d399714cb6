#pragma once

#include <optional>
#include <string>

#include "app/LaunchOptions.h"

namespace holdfast {

// Running in a window. The window backend plugs in through run(); the rest decides whether a
// window can be shown at all.
class WindowMode {
public:
    // A display to open a window on: DISPLAY or WAYLAND_DISPLAY is set, or SDL_VIDEODRIVER names a
    // video driver (such as "offscreen").
    static bool displayAvailable();
    // Runs the game in a window until it closes and gives the exit code; none in a build without a
    // window backend.
    static std::optional<int> run(const LaunchOptions& options);
    // What to print when no window can be shown: why, and how to run headless instead.
    static std::string unavailableMessage(const std::string& reason);
};

}  // namespace holdfast
