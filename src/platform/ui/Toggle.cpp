/*
 * Keeps a toggle's value and its check mark in step. Clicks go through setIsOn, which stores the
 * value and updates the graphic by way of setIsOnWithoutNotify before it tells the listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/SceneObject.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    // Also ends the recursion when a listener sets the value it was just given.
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(*this, "onValueChanged", on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::performClick() {
    onClick.invoke(*this, "onClick");
    // The value is read after onClick, so a change made by a click listener is what gets flipped.
    setIsOn(!isOn_);
}

void Toggle::OnCreate() {
    showGraphic();
}

void Toggle::remap(const CloneMap& map) {
    onValueChanged.remap(map);
    onClick.remap(map);
    graphic = map.map(graphic);
}

void Toggle::showGraphic() const {
    if (graphic) graphic->SetActive(isOn_);
}

const OperationTable& Toggle::operations() const {
    static const OperationTable table = OperationsOf<Toggle>()
                                            .op("SetIsOn", &Toggle::setIsOn)
                                            .op("SetIsOnWithoutNotify", &Toggle::setIsOnWithoutNotify)
                                            .inherit(Selectable::operations());
    return table;
}

}  // namespace engine
