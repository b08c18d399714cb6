#pragma once

#include <memory>
#include <string>

namespace engine {

// SDL (video, events, haptics where the device has them) and SDL_ttf, started with the hints the game
// relies on and shut down when the session ends. One at a time per process.
class SdlSession {
public:
    // Starts them; null and the reason when SDL's video cannot start (no display, no driver).
    static std::unique_ptr<SdlSession> start(std::string* error = nullptr);

    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession();

    bool hasHaptics() const { return haptics_; }
    bool hasFonts() const { return fonts_; }

private:
    SdlSession(bool haptics, bool fonts) : haptics_(haptics), fonts_(fonts) {}
    bool haptics_;
    bool fonts_;
};

}  // namespace engine
