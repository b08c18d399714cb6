/*
 * Holds the pointer's state between frames; the input sees only what stands when sampleInto runs,
 * so a press and release between two samples leave no trace.
 */
#include "platform/headless/ScriptedPointer.h"

#include "platform/input/Input.h"

namespace engine {

void ScriptedPointer::press(glm::vec2 point) {
    held_ = true;
    position_ = point;
}

void ScriptedPointer::moveTo(glm::vec2 point) {
    position_ = point;
}

void ScriptedPointer::release() {
    held_ = false;
}

void ScriptedPointer::follow(Track track) {
    track_ = std::move(track);
}

void ScriptedPointer::sampleInto(Input& input) {
    if (track_)
        if (const auto point = track_()) position_ = *point;
    input.sample(held_, position_, held_, position_);
}

}  // namespace engine
