/*
 * Opens the first haptic device whose rumble starts, keeps it for pulse() and closes it at the
 * end.
 */
#include "platform/sdl/SdlHaptics.h"

namespace engine {

SdlHaptics::SdlHaptics() {
    // Without the subsystem device_ stays null and pulse() returns false.
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) return;
    for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        // Unsuitable devices are closed before the next is tried.
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0)
            device_ = device;
        else
            SDL_HapticClose(device);
    }
}

SdlHaptics::~SdlHaptics() {
    if (device_) SDL_HapticClose(device_);
}

bool SdlHaptics::pulse() {
    return device_ && SDL_HapticRumblePlay(device_, PulseStrength, PulseMilliseconds) == 0;
}

}  // namespace engine
