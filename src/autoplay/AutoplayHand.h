#pragma once

#include <deque>
#include <glm/vec2.hpp>

namespace engine {
class ScriptedPointer;
}

namespace holdfast {

// The bot's one finger. Each frame it is either pressed at a point or lifted; a tap is a press
// in one frame and the release in a later one, as a player's finger would give it. Taps queue:
// while one is under way the bot decides nothing else.
class AutoplayHand {
public:
    // Frames a lift lasts at least, so the game's fixed step (0.02 s, longer than a 1/60 s frame)
    // surely sees the finger up before it comes down again.
    static constexpr int LiftFrames = 2;

    explicit AutoplayHand(engine::ScriptedPointer& pointer) : pointer_(pointer) {}

    // A tap at a point: lift (if down), press, release.
    void tap(glm::vec2 point);
    // Puts the finger down at a point (or slides it there while down).
    void hold(glm::vec2 point);
    void lift();

    // Plays the next queued step, if any; true when one was played this frame.
    bool step();
    bool busy() const { return !steps_.empty(); }
    bool down() const;
    glm::vec2 position() const;
    // Frames since the finger last lifted; 0 while it is down.
    int framesUp() const { return framesUp_; }
    // Counts one frame for framesUp; the bot calls it once a frame after deciding.
    void endFrame();

private:
    struct Step {
        bool press;
        glm::vec2 point;
    };

    engine::ScriptedPointer& pointer_;
    std::deque<Step> steps_;
    int framesUp_ = LiftFrames;
};

}  // namespace holdfast
