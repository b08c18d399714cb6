#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/scene/Argument.h"

namespace engine {

// A named piece of animation: curves that key values of the animator's object and its children, and
// events that call a named operation on the animator's object at a clip time. Shared, read-only data
// once built; many animators play the same clip.
class AnimationClip {
public:
    struct Event {
        float time;
        std::string operation;
        Argument argument;
    };

    // A looping clip needs a length above zero; a clip of length zero is a still pose.
    AnimationClip(std::string name, float length, bool loop);

    // The curve must have keys, all within the clip, and be the only one on its object and property.
    void addCurve(AnimationCurve curve);
    // Events stay ordered by time; events at the same time keep the order they were added in.
    void addEvent(float time, std::string operation, Argument argument = {});

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loops() const { return loop_; }
    const std::vector<AnimationCurve>& curves() const { return curves_; }
    const std::vector<Event>& events() const { return events_; }

    // The clip time after `elapsed` seconds of play: wraps when looping, holds the last pose otherwise.
    float clipTime(double elapsed) const;

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationCurve> curves_;
    std::vector<Event> events_;
};

}  // namespace engine
