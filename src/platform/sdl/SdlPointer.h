#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>
#include <optional>

namespace engine {

class Input;

// The game's one pointer, fed from the left mouse button and from the first finger down, in drawable
// pixels with the origin at the bottom left. A press and release between two frames still shows as
// held for one frame, so a quick tap is never lost.
class SdlPointer {
public:
    // Takes mouse and finger events (others are ignored). Mouse points are in window points and are
    // scaled to the drawable; fingers come normalised over the window.
    void handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // Lets go of everything (the window lost focus).
    void release();
    // Once a frame: writes the pointer into the input.
    void sampleInto(Input& input);

    bool held() const { return mouseHeld_ || finger_.has_value(); }
    glm::vec2 position() const { return position_; }

private:
    bool mouseHeld_ = false;
    std::optional<SDL_FingerID> finger_;
    bool pressSinceSample_ = false;
    bool touchSinceSample_ = false;
    glm::vec2 position_{0.0f};
};

}  // namespace engine
