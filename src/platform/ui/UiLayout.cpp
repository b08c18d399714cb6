/*
 * Computes where UI objects sit on screen and the order in which they are drawn. A placement
 * starts as the whole screen at a canvas and is passed down, each object deriving its own from its
 * parent's. Single lookups climb to the canvas and replay that descent, while visits walk whole
 * trees. Placing at a screen point runs the same arithmetic backwards.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Rect UiLayout::Placement::rect() const {
    // A negative local scale gives a negative extent, so the corners are sorted: origin 100 with
    // extent -40 spans 60 to 100.
    const glm::vec2 corner = origin + extent;
    return Rect{glm::min(origin, corner), glm::max(origin, corner)};
}

UiLayout::Placement UiLayout::ofCanvas(const Canvas& canvas) {
    const glm::vec2 screen = canvas.screenSize();
    return Placement{glm::vec2(0.0f), screen, glm::vec2(Canvas::scaleFactor(screen))};
}

UiLayout::Placement UiLayout::within(const SceneObject& object, const Placement& parent) {
    // Without a RectTransform the object fills its parent.
    glm::vec2 anchorMin(0.0f), anchorMax(1.0f), pivot(0.5f), anchoredPosition(0.0f), sizeDelta(0.0f);
    if (const RectTransform* layout = object.GetComponent<RectTransform>()) {
        anchorMin = layout->anchorMin;
        anchorMax = layout->anchorMax;
        pivot = layout->pivot;
        anchoredPosition = layout->anchoredPosition;
        sizeDelta = layout->sizeDelta;
    }
    // On one axis, take a parent at origin 0, extent 800, unit scale 2, and a child with anchors
    // and pivot 0.5, size 100, position 10, local scale 0.5. The anchor lies at 400, the size is
    // 200 and the pivot point 420; scaling gives size 100, origin 370 and unit scale 1 for its
    // children.
    const glm::vec2 anchorLow = parent.origin + anchorMin * parent.extent;
    const glm::vec2 anchorSpan = (anchorMax - anchorMin) * parent.extent;
    const glm::vec2 size = anchorSpan + sizeDelta * parent.unitScale;
    const glm::vec2 pivotPoint = anchorLow + pivot * anchorSpan + anchoredPosition * parent.unitScale;
    const glm::vec2 scale(object.localScale.x, object.localScale.y);
    const glm::vec2 scaledSize = size * scale;
    return Placement{pivotPoint - pivot * scaledSize, scaledSize, parent.unitScale * scale};
}

std::optional<UiLayout::Placement> UiLayout::of(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o && !canvas; o = o->parent()) {
        // The nearest canvas ends the climb and stays out of the chain, since its own placement is
        // the screen.
        canvas = o->GetComponent<Canvas>();
        if (!canvas) chain.push_back(o);
    }
    if (!canvas) return std::nullopt;
    Placement placement = ofCanvas(*canvas);
    // The chain was gathered from the object upwards, so it is walked in reverse to have each
    // parent's placement ready first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) placement = within(**it, placement);
    return placement;
}

std::vector<Canvas*> UiLayout::canvasesInDrawOrder(const Scene& scene, bool includeInactive) {
    std::vector<Canvas*> canvases;
    for (Component* component : scene.canvases()) {
        auto* canvas = static_cast<Canvas*>(component);  // only canvases say they are
        const SceneObject& object = canvas->object();
        if (object.isTemplate() || object.isDestroyed()) continue;
        // An object's first canvas stands for it.
        if (object.GetComponent<Canvas>() != canvas) continue;
        if (includeInactive || canvas->isActive()) canvases.push_back(canvas);
    }
    // Scene order among equals: the order in which their objects were made.
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        // The serial settles ties, which std::sort alone would leave in no fixed order.
        return a->object().serial() < b->object().serial();
    });
    return canvases;
}

void UiLayout::visitInDrawOrder(const Scene& scene, bool includeInactive, const Visitor& visitor) {
    for (Canvas* canvas : canvasesInDrawOrder(scene, includeInactive))
        visitTree(canvas->object(), ofCanvas(*canvas), includeInactive, visitor);
}

void UiLayout::visitTree(SceneObject& object, const Placement& placement, bool includeInactive,
                         const Visitor& visitor) {
    // The parent is visited before its children, so they are drawn over it.
    visitor(object, placement);
    // By index: a visitor may add children (never remove: removal waits for the end of the frame).
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        SceneObject& child = object.GetChild(i);
        // A child with its own canvas is left out here because canvasesInDrawOrder lists it
        // separately; walking it too would visit it twice.
        if (child.isTemplate() || child.isDestroyed() || child.GetComponent<Canvas>()) continue;
        // The child's own flag is enough, as the walk never gets below an inactive ancestor.
        if (!includeInactive && !child.activeSelf()) continue;
        visitTree(child, within(child, placement), includeInactive, visitor);
    }
}

void UiLayout::placeAtScreenPoint(SceneObject& object, glm::vec2 point) {
    placeAtScreenPoint(object, point, object.parent() ? of(*object.parent()) : std::nullopt);
}

void UiLayout::placeAtScreenPoint(SceneObject& object, glm::vec2 point,
                                  const std::optional<Placement>& parent) {
    auto* layout = object.GetComponent<RectTransform>();
    if (layout == nullptr || !parent) {
        // Without a rect or a canvas placement there are no anchors to solve for, so the point
        // becomes the position itself.
        object.setPosition(glm::vec3(point, 0.0f));
        return;
    }
    const glm::vec2 anchorLow = parent->origin + layout->anchorMin * parent->extent;
    const glm::vec2 anchorSpan = (layout->anchorMax - layout->anchorMin) * parent->extent;
    // Solves the pivot point formula of within for anchoredPosition, so the pivot lands on the
    // point: with the anchor at 400, no span and unit scale 2, point 420 gives 10.
    layout->anchoredPosition = (point - anchorLow - layout->pivot * anchorSpan) / parent->unitScale;
}

}  // namespace engine
