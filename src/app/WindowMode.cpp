#include "app/WindowMode.h"

#include <cstdlib>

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

std::optional<int> WindowMode::run(const LaunchOptions&) {
    return std::nullopt;
}

std::string WindowMode::unavailableMessage(const std::string& reason) {
    return "holdfast: " + reason +
           ".\n"
           "To run the game without a window:\n"
           "  holdfast --headless --data-dir DIR --script FILE\n"
           "'holdfast --help' lists every option.\n";
}

}  // namespace holdfast
