/*
 * Turns the pointer's state into presses and clicks on widgets. ProcessInput arms a widget through
 * press, then on later passes either refreshes its pressed look or ends the gesture through
 * release. The weak reference to the armed widget carries the gesture between frames, and
 * deactivation drops it.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/ui/UiRaycaster.h"

namespace engine {

void EventSystem::ProcessInput() {
    const Input* input = scene().services().input;
    if (!input) return;
    const glm::vec2 point = input->pointerPosition();
    if (input->pressedThisFrame()) press(point);
    // Read after the press is handled, so a press and release reported in one frame still click.
    Selectable* widget = armed_.get();
    if (!widget) return;
    if (input->releasedThisFrame())
        release(*widget, point);
    else
        widget->pressed_ = UiRaycaster::selectableAt(scene(), point) == widget;
}

void EventSystem::press(glm::vec2 point) {
    disarm();
    Selectable* widget = UiRaycaster::selectableAt(scene(), point);
    if (!widget || !widget->interactable) return;
    armed_ = WeakRef<Selectable>(widget);
    widget->pressed_ = true;
}

void EventSystem::release(Selectable& widget, glm::vec2 point) {
    // Disarming comes first, so click listeners already find nothing armed.
    disarm();
    if (!widget.isActive() || !widget.interactable) return;
    if (UiRaycaster::selectableAt(scene(), point) != &widget) return;
    scene().guarded(&widget, "click", [&widget] { widget.performClick(); });
}

void EventSystem::disarm() {
    if (Selectable* widget = armed_.get()) widget->pressed_ = false;
    armed_ = {};
}

void EventSystem::OnDeactivate() {
    disarm();
}

bool EventSystem::isPointerOverUi() const {
    const Input* input = scene().services().input;
    return input && UiRaycaster::topmostAt(scene(), input->pointerPosition()) != nullptr;
}

}  // namespace engine
