/*
 * Resolves a screen point to the object drawn last there, then climbs from that object to the
 * widget that should receive the press. The two steps are separate, so an object can block the
 * pointer without leading to any widget.
 */
#include "platform/ui/UiRaycaster.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

bool takesPointer(const SceneObject& object) {
    for (const auto& component : object.components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic && graphic->raycastTarget && graphic->isActive()) return true;
    }
    return false;
}

bool isModal(const SceneObject& object) {
    const auto* modal = object.GetComponent<ModalPanel>();
    return modal && modal->enabled;
}

}  // namespace

SceneObject* UiRaycaster::topmostAt(const Scene& scene, glm::vec2 screenPoint) {
    SceneObject* topmost = nullptr;
    // Later visits lie on top, so each match overwrites the one before: a button drawn after a
    // modal panel wins inside its own rectangle, and elsewhere the panel does.
    UiLayout::visitInDrawOrder(scene, false, [&](SceneObject& object, const UiLayout::Placement& placement) {
        // A modal panel takes the press wherever it lands, unless something drawn over it does.
        if (isModal(object) || (takesPointer(object) && placement.rect().contains(screenPoint)))
            topmost = &object;
    });
    return topmost;
}

Selectable* UiRaycaster::selectableFor(const SceneObject& hit) {
    for (const SceneObject* o = &hit; o; o = o->parent()) {
        for (const auto& component : o->components()) {
            auto* selectable = dynamic_cast<Selectable*>(component.get());
            if (selectable && selectable->isActive()) return selectable;
        }
        // The canvas object's own components are checked before the climb stops, so a nested
        // canvas never passes a press to a widget outside it.
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Selectable* UiRaycaster::selectableAt(const Scene& scene, glm::vec2 screenPoint) {
    const SceneObject* hit = topmostAt(scene, screenPoint);
    return hit ? selectableFor(*hit) : nullptr;
}

}  // namespace engine
