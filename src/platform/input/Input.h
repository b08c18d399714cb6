#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The one pointer the game reads: primary mouse button or first finger, in screen pixels with the
// origin at the bottom left. Backends write it once a frame before anything reads it.
class Input {
public:
    bool pointerHeld() const { return held_; }
    bool pressedThisFrame() const { return held_ && !wasHeld_; }
    bool releasedThisFrame() const { return !held_ && wasHeld_; }
    glm::vec2 pointerPosition() const { return position_; }
    // The first touch; with a mouse and no touch the pointer stands in for it.
    int touchCount() const { return touching_ ? 1 : 0; }
    glm::vec2 firstTouchPosition() const { return touching_ ? touch_ : position_; }

    glm::vec2 screenSize() const { return screen_; }
    void setScreenSize(glm::vec2 size) { screen_ = size; }

    // Backend side: called once at the start of each frame.
    void sample(bool held, glm::vec2 position, bool touching, glm::vec2 touch) {
        wasHeld_ = held_;
        held_ = held;
        position_ = position;
        touching_ = touching;
        touch_ = touch;
    }

private:
    bool held_ = false;
    bool wasHeld_ = false;
    bool touching_ = false;
    glm::vec2 position_{0.0f};
    glm::vec2 touch_{0.0f};
    glm::vec2 screen_{1080.0f, 1920.0f};
};

}  // namespace engine
