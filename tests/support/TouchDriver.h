#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace engine {
class HeadlessHost;
}

namespace gametest {

// A test's finger and frames on the headless host: the scripted pointer pressed at a point, lifted,
// following an automation target or clicking a named widget, and frames of one fixed length.
class TouchDriver {
public:
    explicit TouchDriver(engine::HeadlessHost& host, float frameSeconds);

    // Frames with the finger held at a point, or lifted.
    void hold(glm::vec2 at, int frameCount = 1);
    void lift(int frameCount = 1);
    // Frames that take no game time, with the finger held at a point: no fixed step runs between them.
    void holdWithoutSteps(glm::vec2 at, int frameCount);
    // Frames with the finger as it is, for about that many seconds of game time.
    void wait(double seconds);
    void frames(int count);
    // The finger held on a named automation target each frame while it has a point, for that long.
    void follow(const std::string& target, double seconds);
    // A press and a release on the named UI object, a frame each, as a finger does; false when the
    // object is not on screen.
    bool click(const std::string& name);

    float frameSeconds() const { return frameSeconds_; }

private:
    int framesFor(double seconds) const;

    engine::HeadlessHost& host_;
    float frameSeconds_;
};

}  // namespace gametest
