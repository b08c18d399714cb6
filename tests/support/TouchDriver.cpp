/*
 * Turns touch gestures into scripted pointer states and runs host frames so that the scene sees
 * them. A gesture sets the pointer first and then advances frames, because the scene reacts only
 * while a frame runs.
 */
#include "support/TouchDriver.h"

#include <cmath>

#include "platform/headless/HeadlessHost.h"
#include "platform/ui/UiLookup.h"

namespace gametest {

TouchDriver::TouchDriver(engine::HeadlessHost& host, float frameSeconds)
    : host_(host), frameSeconds_(frameSeconds) {}

int TouchDriver::framesFor(double seconds) const {
    // Rounds to the nearest whole frame: with 0.02 s frames, 0.1 s gives 5, and less than half a
    // frame gives none.
    return static_cast<int>(std::lround(seconds / frameSeconds_));
}

void TouchDriver::hold(glm::vec2 at, int frameCount) {
    host_.pointer().press(at);
    frames(frameCount);
}

void TouchDriver::lift(int frameCount) {
    host_.pointer().release();
    frames(frameCount);
}

void TouchDriver::holdWithoutSteps(glm::vec2 at, int frameCount) {
    host_.pointer().press(at);
    for (int i = 0; i < frameCount; ++i) host_.frame(0.0f);
}

void TouchDriver::wait(double seconds) {
    frames(framesFor(seconds));
}

void TouchDriver::frames(int count) {
    for (int i = 0; i < count; ++i) host_.frame(frameSeconds_);
}

void TouchDriver::follow(const std::string& target, double seconds) {
    engine::ScriptedPointer& pointer = host_.pointer();
    pointer.press(pointer.position());
    pointer.follow([this, target] { return host_.automation().targets.locate(target).point; });
    frames(framesFor(seconds));
    pointer.stopFollowing();
}

bool TouchDriver::click(const std::string& name) {
    const auto point = engine::UiLookup::screenPointOf(host_.scene(), name);
    if (!point) return false;
    // Press and release get a frame each, so that the scene sees the finger down before it is up.
    hold(*point, 1);
    lift(1);
    return true;
}

}  // namespace gametest
