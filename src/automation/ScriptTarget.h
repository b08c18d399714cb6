#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "platform/headless/ScriptedPointer.h"

namespace engine {
class TargetResolver;
}

namespace holdfast {

// What a pointer line aims at: a screen point "X,Y" in pixels, or a name the automation targets
// answer to ("block", "nothing", a UI object …).
class ScriptTarget {
public:
    static ScriptTarget at(glm::vec2 point);
    static ScriptTarget named(std::string name);

    const std::optional<glm::vec2>& point() const { return point_; }
    const std::string& name() const { return name_; }
    // As a script would write it.
    std::string describe() const;

    // The screen point to press now, or why there is none.
    struct Located {
        std::optional<glm::vec2> point;
        std::string error;
    };
    Located locate(const engine::TargetResolver& targets) const;
    // Where the target is each frame, for `follow`; the resolver must outlive the track.
    engine::ScriptedPointer::Track track(const engine::TargetResolver& targets) const;

private:
    std::optional<glm::vec2> point_;
    std::string name_;
};

}  // namespace holdfast
