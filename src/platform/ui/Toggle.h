#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// An on/off switch: a click flips it; value-changed listeners hear only real changes.
class Toggle : public ComponentOf<Toggle, Selectable> {
public:
    static constexpr const char* TypeName = "Toggle";

    UiEvent<bool> onValueChanged;
    UiEvent<> onClick;  // a press of the toggle, before its value changes (not a change made by code)
    SceneObject* graphic = nullptr;  // optional check mark: active exactly while the toggle is on

    bool isOn() const { return isOn_; }
    // Sets the value; listeners are called when it changed.
    void setIsOn(bool on);
    // Sets the value without calling anyone (the scene's initial state, mirroring a stored setting).
    void setIsOnWithoutNotify(bool on);

    void performClick() override;
    void OnCreate() override;
    void remap(const CloneMap& map) override;
    // "SetIsOn"(bool), "SetIsOnWithoutNotify"(bool), "SetInteractable"(bool).
    const OperationTable& operations() const override;

private:
    void showGraphic() const;

    bool isOn_ = false;
};

}  // namespace engine
