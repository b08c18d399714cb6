#pragma once

#include "platform/scene/Component.h"

namespace engine {

class EventSystem;

// A widget the pointer clicks (Button, Toggle). The event system arms it when a press lands on it
// (or on a graphic under it) while interactable, and clicks it on release over it.
class Selectable : public Component {
public:
    // What the renderer shows.
    enum class Visual { Normal, Pressed, Disabled };

    Selectable() = default;
    Selectable(const Selectable& other) : Component(other), interactable(other.interactable) {}

    bool interactable = true;

    // Disabled when not interactable; pressed while the pointer holds it and is over it.
    Visual visual() const;
    // Called by the event system for a completed click.
    virtual void performClick() = 0;

    void setInteractable(bool value) { interactable = value; }
    // Animated: interactable (on at 0.5 and above).
    bool setAnimatedValue(std::string_view property, float value) override;
    // "SetInteractable"(bool).
    const OperationTable& operations() const override;

private:
    friend class EventSystem;
    bool pressed_ = false;
};

}  // namespace engine
