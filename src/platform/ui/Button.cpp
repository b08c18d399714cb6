/*
 * Hands a click, made directly or through the named "Click" operation, to the listeners, which
 * remap carries over to clones.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::performClick() {
    onClick.invoke(*this, "onClick");
}

void Button::remap(const CloneMap& map) {
    onClick.remap(map);
}

const OperationTable& Button::operations() const {
    static const OperationTable table =
        OperationsOf<Button>().inherit(Selectable::operations()).op("Click", &Button::performClick);
    return table;
}

}  // namespace engine
