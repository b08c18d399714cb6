/*
 * Derives a widget's look from its flags, and lets named operations and animation switch
 * interactable.
 */
#include "platform/ui/Selectable.h"

namespace engine {

Selectable::Visual Selectable::visual() const {
    // Tested before pressed_, so a widget disabled while held shows as disabled.
    if (!interactable) return Visual::Disabled;
    return pressed_ ? Visual::Pressed : Visual::Normal;
}

const OperationTable& Selectable::operations() const {
    static const OperationTable table =
        OperationsOf<Selectable>().op("SetInteractable", &Selectable::setInteractable);
    return table;
}

bool Selectable::setAnimatedValue(std::string_view property, float value) {
    if (property != "interactable") return false;
    interactable = value >= 0.5f;
    return true;
}

}  // namespace engine
