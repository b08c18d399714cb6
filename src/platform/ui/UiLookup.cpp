/*
 * Resolves a UI object by name through one shared walk over the canvases in draw order, inactive
 * ones included. Both lookups use it, so they agree on which object a repeated name means.
 */
#include "platform/ui/UiLookup.h"

#include "platform/scene/Scene.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

struct Found {
    SceneObject* object = nullptr;
    UiLayout::Placement placement;
};

Found findPlaced(const Scene& scene, std::string_view name) {
    Found found;
    UiLayout::visitInDrawOrder(scene, true, [&](SceneObject& object, const UiLayout::Placement& placement) {
        // The visitor can't stop the walk, so the null check keeps the first match.
        if (!found.object && object.name == name) found = {&object, placement};
    });
    return found;
}

}  // namespace

SceneObject* UiLookup::find(const Scene& scene, std::string_view name) {
    return findPlaced(scene, name).object;
}

std::optional<glm::vec2> UiLookup::screenPointOf(const Scene& scene, std::string_view name) {
    const Found found = findPlaced(scene, name);
    if (!found.object || !found.object->activeInHierarchy()) return std::nullopt;
    return found.placement.rect().center();
}

}  // namespace engine
