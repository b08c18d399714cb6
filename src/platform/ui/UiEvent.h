#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Argument.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"

namespace engine {

// A widget's listener list: scene bindings (a component's named operation with a fixed argument, or
// with the event's value) and functions added at run time. Bindings run first, then the functions,
// each on its own: a listener that faults is logged and the next one still runs.
template <class... Value>
class UiEvent {
    static_assert(sizeof...(Value) <= 1, "a widget event carries at most one value");

public:
    using Listener = std::function<void(Value...)>;
    struct Binding {
        WeakRef<Component> target;
        std::string operation;
        Argument argument;
        bool passesValue = false;  // call with the event's value instead of argument
    };

    UiEvent() = default;
    // Copies keep the scene bindings; functions added at run time stay with the original.
    UiEvent(const UiEvent& other) : bindings_(other.bindings_) {}
    UiEvent& operator=(const UiEvent& other) {
        bindings_ = other.bindings_;
        listeners_.clear();
        return *this;
    }

    // Binds target's named operation with a fixed argument.
    void bind(Component& target, std::string operation, Argument argument = {}) {
        bindings_.push_back({WeakRef<Component>(&target), std::move(operation), std::move(argument), false});
    }
    // Binds target's named operation to receive the event's value.
    void bindValue(Component& target, std::string operation) requires(sizeof...(Value) == 1) {
        bindings_.push_back({WeakRef<Component>(&target), std::move(operation), Argument{}, true});
    }
    void add(Listener listener) { listeners_.push_back(std::move(listener)); }
    // Removes the functions added at run time; the scene bindings stay.
    void removeAllListeners() { listeners_.clear(); }

    const std::vector<Binding>& bindings() const { return bindings_; }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Re-points bindings into a copied hierarchy.
    void remap(const CloneMap& map) {
        for (Binding& binding : bindings_) binding.target = WeakRef<Component>(map.map(binding.target.get()));
    }

    // Calls every listener for owner, each guarded; label names the event in fault lines.
    void invoke(const Component& owner, std::string_view label, Value... value) const {
        // Copies: a listener may add or remove listeners while the event runs.
        const std::vector<Binding> bindings = bindings_;
        const std::vector<Listener> listeners = listeners_;
        const Scene& scene = owner.scene();
        for (const Binding& binding : bindings)
            scene.guarded(&owner, std::string(label) + " " + binding.operation,
                          [&] { call(binding, value...); });
        for (const Listener& listener : listeners) scene.guarded(&owner, label, [&] { listener(value...); });
    }

private:
    static void call(const Binding& binding, Value... value) {
        Component* target = binding.target.get();
        if (!target) throw Fault("the target of '" + binding.operation + "' is gone");
        if constexpr (sizeof...(Value) == 1) {
            if (binding.passesValue) {
                target->call(binding.operation, Argument(value...));
                return;
            }
        }
        target->call(binding.operation, binding.argument);
    }

    std::vector<Binding> bindings_;
    std::vector<Listener> listeners_;
};

}  // namespace engine
