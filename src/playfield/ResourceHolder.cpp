/*
 * Hides the first child of its object and registers that action by name in an operation table,
 * which is built once and shared by every instance.
 */
#include "playfield/ResourceHolder.h"

#include "platform/scene/SceneObject.h"

namespace holdfast {

void ResourceHolder::Disappear() {
    object().GetChild(0).SetActive(false);
}

const engine::OperationTable& ResourceHolder::operations() const {
    static const engine::OperationTable table =
        engine::OperationsOf<ResourceHolder>().op("Disappear", &ResourceHolder::Disappear);
    return table;
}

}  // namespace holdfast
