/*
 * Turns calls by name into actions on a component: operations and routines are looked up in the
 * class's table, while delayed calls and running routines are kept by the scene's scheduler. The
 * scene is reached through the owning object, so these methods need the component to be attached
 * first.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {

Component::~Component() = default;

const OperationTable& Component::operations() const {
    // One empty table shared by classes that declare no operations, so lookups need no null check.
    static const OperationTable none;
    return none;
}

void Component::reportHookFault(std::string_view hook, const std::exception& fault) const {
    scene().reportFault(this, hook, fault);
}

Scene& Component::scene() const {
    return object_->scene();
}

bool Component::hasOperation(std::string_view name) const {
    return operations().findOperation(name) != nullptr;
}

void Component::call(std::string_view name, const Argument& argument) {
    const auto* operation = operations().findOperation(name);
    if (!operation) throw Fault(std::string(typeName()) + " has no operation '" + std::string(name) + "'");
    (*operation)(*this, argument);
}

void Component::Invoke(const std::string& name, float delay) {
    // The negative period stands where InvokeRepeating passes its interval, as a single call has
    // none.
    scene().scheduler().invoke(*this, name, delay, -1.0f);
}

void Component::InvokeRepeating(const std::string& name, float delay, float period) {
    scene().scheduler().invoke(*this, name, delay, period);
}

void Component::CancelInvoke(const std::string& name) {
    scene().scheduler().cancel(*this, name);
}

void Component::CancelInvoke() {
    scene().scheduler().cancelAll(*this);
}

bool Component::IsInvoking(const std::string& name) const {
    return scene().scheduler().isInvoking(*this, name);
}

void Component::StartCoroutine(const std::string& name, const Argument& argument) {
    const auto* factory = operations().findRoutine(name);
    if (!factory) throw Fault(std::string(typeName()) + " has no routine '" + name + "'");
    // Checked before the factory runs, so no routine is created for a component that is disabled,
    // destroyed or on an inactive object.
    if (!isActive()) throw Fault("routine '" + name + "' started on inactive object '" + object_->name + "'");
    scene().scheduler().start(*this, name, (*factory)(*this, argument));
}

void Component::StopCoroutine(const std::string& name) {
    scene().scheduler().stop(*this, name);
}

void Component::StopAllCoroutines() {
    scene().scheduler().stopAll(*this);
}

}  // namespace engine
