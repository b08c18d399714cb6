/*
 * Turns the bot's wishes into presses, moves and releases of the pointer. hold and lift act at
 * once, while tap queues steps that step plays one per call.
 */
#include "autoplay/AutoplayHand.h"

#include "platform/headless/ScriptedPointer.h"

namespace holdfast {

void AutoplayHand::tap(glm::vec2 point) {
    // The finger must come up first, or the press would not be a new one.
    if (down()) steps_.push_back({false, position()});
    steps_.push_back({true, point});
    steps_.push_back({false, point});
}

void AutoplayHand::hold(glm::vec2 point) {
    if (down())
        pointer_.moveTo(point);
    else
        pointer_.press(point);
}

void AutoplayHand::lift() {
    pointer_.release();
}

bool AutoplayHand::step() {
    if (steps_.empty()) return false;
    const Step next = steps_.front();
    steps_.pop_front();
    if (next.press)
        pointer_.press(next.point);
    else
        pointer_.release();
    return true;
}

bool AutoplayHand::down() const {
    return pointer_.held();
}

glm::vec2 AutoplayHand::position() const {
    return pointer_.position();
}

void AutoplayHand::endFrame() {
    // Must run after the frame's presses and lifts.
    framesUp_ = down() ? 0 : framesUp_ + 1;
}

}  // namespace holdfast
