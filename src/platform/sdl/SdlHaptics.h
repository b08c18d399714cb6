#pragma once

#include <SDL.h>

namespace engine {

// The device's vibrator through SDL's haptics: the first haptic device that can rumble, if any.
// Needs SDL's haptic subsystem; without a device every pulse does nothing.
class SdlHaptics {
public:
    static constexpr float PulseStrength = 0.75f;
    static constexpr Uint32 PulseMilliseconds = 60;

    SdlHaptics();
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;
    ~SdlHaptics();

    bool available() const { return device_ != nullptr; }
    // One short rumble; false when there is no device or it refused.
    bool pulse();

private:
    SDL_Haptic* device_ = nullptr;
};

}  // namespace engine
