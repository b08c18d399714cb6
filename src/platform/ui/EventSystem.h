#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Selectable.h"

namespace engine {

// Routes the pointer to the UI at the input stage of each frame (one per scene).
// A press goes to the topmost raycast target under the pointer; if that graphic sits on an
// interactable button or toggle, or anywhere below one, the widget is armed; otherwise the press is
// simply taken.
// On release the armed widget is clicked if the pointer is still over it and it is still active and
// interactable. The pointer is never hidden from the game: the playfield reads the input directly.
class EventSystem : public ComponentOf<EventSystem> {
public:
    static constexpr const char* TypeName = "EventSystem";

    EventSystem() = default;
    EventSystem(const EventSystem& other) : ComponentOf(other) {}

    bool wantsInput() const override { return true; }
    void ProcessInput() override;
    void OnDeactivate() override;

    // Whether a raycast target lies under the pointer now.
    bool isPointerOverUi() const;
    // The widget the current press armed, or null.
    Selectable* armed() const { return armed_.get(); }

private:
    void press(glm::vec2 point);
    void release(Selectable& widget, glm::vec2 point);
    void disarm();

    WeakRef<Selectable> armed_;
};

}  // namespace engine
