#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <utility>

#include "platform/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace holdfast {

struct Generation;

// What automation reaches of a run: the playfield targets its pointer lines aim at ("block",
// "next-block", "start-block", "weapon") and the snapshot sections "profile", "area" and "blade"
// (the screen rectangle round the sickle's outline, which holds the whole blade as drawn).
// A target has no point while it cannot be pressed: hidden, absent, off screen, or (for "block")
// not pressable, so a followed finger waits where it was until the next block is ready.
struct RunAutomation : engine::ComponentOf<RunAutomation> {
    static constexpr const char* TypeName = "RunAutomation";

    // Registers the targets and sections for as long as this component lives.
    void OnCreate() override;

    // The area of the world on show, or null before the menu has started.
    static Generation* shownArea();

    std::optional<glm::vec2> currentBlockPoint() const;
    std::optional<glm::vec2> nextBlockPoint() const;
    std::optional<glm::vec2> startBlockPoint() const;
    std::optional<glm::vec2> weaponPoint() const;
    // The bottom-left and top-right screen corners of the box round the blade's outline as the
    // camera sees it, while the world's hazard is shown and in front of the eye.
    std::optional<std::pair<glm::vec2, glm::vec2>> bladeRect() const;

private:
    // The screen point of the centre of an object's collider, while it is active and on screen.
    std::optional<glm::vec2> screenPointOf(const engine::SceneObject& object) const;
};

}  // namespace holdfast
