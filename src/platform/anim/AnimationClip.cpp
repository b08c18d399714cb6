/*
 * Holds a clip's curves and events, checks them as they are added, and maps elapsed time to a time
 * inside the clip. Bad content throws a Fault before it is stored, so each path and property pair
 * has at most one curve.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Fault.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
    if (name_.empty()) throw Fault("an animation clip needs a name");
    if (!std::isfinite(length_) || length_ < 0.0f) throw Fault("clip '" + name_ + "' has no valid length");
    // clipTime divides by the length when looping.
    if (loop_ && length_ <= 0.0f) throw Fault("looping clip '" + name_ + "' needs a length above zero");
}

void AnimationClip::addCurve(AnimationCurve curve) {
    const std::string where = "clip '" + name_ + "' curve '" + curve.path() + "' " + curve.property();
    if (curve.keys().empty()) throw Fault(where + " has no keys");
    // Looking at the last key alone relies on the keys being in time order.
    if (curve.keys().back().time > length_) throw Fault(where + " has a key after the clip's end");
    const bool taken = std::any_of(curves_.begin(), curves_.end(), [&](const AnimationCurve& other) {
        return other.path() == curve.path() && other.property() == curve.property();
    });
    if (taken) throw Fault(where + " is keyed twice");
    curves_.push_back(std::move(curve));
}

void AnimationClip::addEvent(float time, std::string operation, Argument argument) {
    if (operation.empty()) throw Fault("event of clip '" + name_ + "' names no operation");
    if (!std::isfinite(time) || time < 0.0f || time > length_)
        throw Fault("event '" + operation + "' of clip '" + name_ + "' is outside the clip");
    // Inserting after events of equal time keeps events_ sorted and leaves simultaneous events in
    // the order they were added.
    const auto after = std::upper_bound(events_.begin(), events_.end(), time,
                                        [](float t, const Event& event) { return t < event.time; });
    events_.insert(after, Event{time, std::move(operation), std::move(argument)});
}

float AnimationClip::clipTime(double elapsed) const {
    if (elapsed <= 0.0) return 0.0f;
    if (!loop_) return static_cast<float>(std::min(elapsed, static_cast<double>(length_)));
    // With a length of 2, an elapsed 5 gives 1 here, while a clip that does not loop stays at 2.
    return static_cast<float>(std::fmod(elapsed, static_cast<double>(length_)));
}

}  // namespace engine
