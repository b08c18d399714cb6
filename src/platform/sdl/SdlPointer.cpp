/*
 * Merges mouse and finger events into one pointer that the game reads once a frame. handle()
 * updates the position and the held state as events arrive; sampleInto() writes them out and
 * clears the two flags that remember presses since the last sample. Whichever of mouse button and
 * finger goes down first owns the pointer until it is let go.
 */
#include "platform/sdl/SdlPointer.h"

#include <glm/common.hpp>

#include "platform/input/Input.h"

namespace engine {

namespace {

// A mouse position (window points, top-left origin) as a drawable pixel centre from the bottom left.
glm::vec2 fromWindow(int x, int y, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At least one point each way, so a window of size zero cannot cause a division by zero.
    const glm::vec2 window = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    const glm::vec2 scale = glm::vec2(drawableSize) / window;
    // The half point aims at the centre, and y is flipped: in a window 100 points high with a
    // drawable of 200 pixels, y = 0 gives (100 - 0 - 0.5) * 2 = 199.
    return {(static_cast<float>(x) + 0.5f) * scale.x, (window.y - static_cast<float>(y) - 0.5f) * scale.y};
}

// A finger position (0..1 over the window, top-left origin) in drawable pixels from the bottom left.
glm::vec2 fromNormalised(float x, float y, glm::ivec2 drawableSize) {
    const glm::vec2 unit = glm::clamp(glm::vec2(x, 1.0f - y), 0.0f, 1.0f);
    return unit * glm::vec2(drawableSize);
}

}  // namespace

void SdlPointer::handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || finger_)
                return;
            position_ = fromWindow(event.button.x, event.button.y, windowSize, drawableSize);
            mouseHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
            // Left set when the button goes up, so a click within one frame is still sampled as
            // held.
            if (mouseHeld_) pressSinceSample_ = true;
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || finger_) return;
            position_ = fromWindow(event.motion.x, event.motion.y, windowSize, drawableSize);
            return;
        case SDL_FINGERDOWN:
            if (finger_ || mouseHeld_) return;  // the first finger is the pointer; others are ignored
            finger_ = event.tfinger.fingerId;
            position_ = fromNormalised(event.tfinger.x, event.tfinger.y, drawableSize);
            pressSinceSample_ = touchSinceSample_ = true;
            return;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!finger_ || *finger_ != event.tfinger.fingerId) return;
            position_ = fromNormalised(event.tfinger.x, event.tfinger.y, drawableSize);
            // The position is taken first, so the release is seen where the finger lifted.
            if (event.type == SDL_FINGERUP) finger_.reset();
            return;
        default:
            return;
    }
}

// A press not yet sampled survives this and still shows as held for one frame.
void SdlPointer::release() {
    mouseHeld_ = false;
    finger_.reset();
}

void SdlPointer::sampleInto(Input& input) {
    const bool touching = finger_.has_value() || touchSinceSample_;
    input.sample(held() || pressSinceSample_, position_, touching, position_);
    pressSinceSample_ = touchSinceSample_ = false;
}

}  // namespace engine
