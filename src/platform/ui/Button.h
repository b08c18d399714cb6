#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// A push button: a completed click calls its click listeners.
class Button : public ComponentOf<Button, Selectable> {
public:
    static constexpr const char* TypeName = "Button";

    UiEvent<> onClick;

    void performClick() override;
    void remap(const CloneMap& map) override;
    // "SetInteractable"(bool), "Click".
    const OperationTable& operations() const override;
};

}  // namespace engine
