#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>

namespace engine {

class Input;

// The one pointer as automation drives it: pressed or not, at a point, or following a target that
// moves. The backend samples it into the engine's input at the start of every frame.
class ScriptedPointer {
public:
    // Where a followed target is now; none keeps the pointer where it last was.
    using Track = std::function<std::optional<glm::vec2>()>;

    void press(glm::vec2 point);
    void moveTo(glm::vec2 point);
    void release();
    // From the next sample on, the pointer goes wherever track says, pressed or not.
    void follow(Track track);
    void stopFollowing() { track_ = nullptr; }

    bool held() const { return held_; }
    bool following() const { return static_cast<bool>(track_); }
    glm::vec2 position() const { return position_; }

    // Input stage: moves onto a followed target, then writes the pointer into input (mouse and
    // first finger alike: one touch while held).
    void sampleInto(Input& input);

private:
    bool held_ = false;
    glm::vec2 position_{0.0f};
    Track track_;
};

}  // namespace engine
