/*
 * Builds a state machine from names but stores it by index: transitions point at states and
 * parameters by their position in vectors that only grow, so an index stays valid once handed out.
 * States and parameters must be added before a transition or the default state names them, because
 * names are resolved at once and an unknown one throws. Each addition of a state or transition
 * also updates per-state lists of transition indices, which keep the order of trying.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>

#include "platform/scene/Fault.h"

namespace engine {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
    if (name_.empty()) throw Fault("an animator controller needs a name");
}

void AnimatorController::addParameter(std::string name, ParameterType type, bool defaultValue) {
    if (name.empty()) throw Fault("controller '" + name_ + "' has a parameter without a name");
    if (findParameter(name))
        throw Fault("controller '" + name_ + "' has two parameters named '" + name + "'");
    parameters_.push_back(Parameter{std::move(name), type, defaultValue});
}

void AnimatorController::addTrigger(std::string name) {
    addParameter(std::move(name), ParameterType::Trigger, false);
}

void AnimatorController::addBool(std::string name, bool defaultValue) {
    addParameter(std::move(name), ParameterType::Bool, defaultValue);
}

void AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    // "*" is refused because addTransition reads it as any state, so a state of that name could
    // not be given transitions of its own.
    if (name.empty() || name == AnyState)
        throw Fault("controller '" + name_ + "' has a state named '" + name + "', which is reserved");
    if (findState(name)) throw Fault("controller '" + name_ + "' has two states named '" + name + "'");
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(speed) || speed < 0.0f)
        throw Fault("state '" + name + "' of controller '" + name_ +
                    "' has a speed below zero or not a number");
    states_.push_back(State{std::move(name), std::move(clip), speed});
    // The new state starts with the any-state transitions added so far; later ones are inserted by
    // addTransition. leaving_ thus stays parallel to states_.
    leaving_.push_back(fromAnyState_);
    gatherTimedTransitions();
}

// Rebuilds the timed lists from leaving_, so it must run after every change there. The test is for
// presence, so an exit time of 0 counts.
void AnimatorController::gatherTimedTransitions() {
    leavingOnTime_.assign(leaving_.size(), {});
    for (std::size_t state = 0; state < leaving_.size(); ++state)
        for (const std::size_t index : leaving_[state])
            if (transitions_[index].exitTime) leavingOnTime_[state].push_back(index);
}

void AnimatorController::setDefaultState(std::string_view name) {
    defaultState_ = stateIndex(name);
}

std::size_t AnimatorController::defaultState() const {
    if (states_.empty()) throw Fault("controller '" + name_ + "' has no states");
    return defaultState_.value_or(0);
}

void AnimatorController::addTransition(std::string_view from, std::string_view to,
                                       const std::vector<Requirement>& requirements,
                                       std::optional<float> exitTime) {
    // Everything that can be refused is checked on this local value, so a fault leaves the
    // controller unchanged.
    Transition transition{std::nullopt, stateIndex(to), {}, exitTime};
    const std::string what =
        "transition " + std::string(from) + " -> " + std::string(to) + " of controller '" + name_ + "'";
    if (from != AnyState) transition.from = stateIndex(from);
    if (exitTime && (!std::isfinite(*exitTime) || *exitTime < 0.0f))
        throw Fault(what + " has an exit time below zero or not a number");
    for (const Requirement& requirement : requirements) {
        const std::size_t parameter = parameterIndex(requirement.parameter);
        if (parameters_[parameter].type == ParameterType::Trigger && !requirement.value)
            throw Fault(what + " asks for trigger '" + requirement.parameter + "' to be unset");
        transition.conditions.push_back(Condition{parameter, requirement.value});
    }
    // Without a parameter condition it would fire every frame, whatever the state.
    if (!transition.from && transition.conditions.empty())
        throw Fault(what + " from any state needs a condition");

    const std::size_t index = transitions_.size();
    transitions_.push_back(std::move(transition));
    if (transitions_.back().from) {
        leaving_[*transitions_.back().from].push_back(index);
    } else {
        // Any-state transitions form the front of every list, and fromAnyState_ still has its old
        // size here, which is where that front ends. With any-state transition 0 and a state's own
        // 1, adding any-state transition 2 turns {0, 1} into {0, 2, 1}.
        for (auto& leaving : leaving_)
            leaving.insert(leaving.begin() + static_cast<std::ptrdiff_t>(fromAnyState_.size()), index);
        fromAnyState_.push_back(index);
    }
    gatherTimedTransitions();
}

std::optional<std::size_t> AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return i;
    return std::nullopt;
}

std::optional<std::size_t> AnimatorController::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return i;
    return std::nullopt;
}

std::size_t AnimatorController::parameterIndex(std::string_view name) const {
    if (const auto index = findParameter(name)) return *index;
    throw Fault("controller '" + name_ + "' has no parameter '" + std::string(name) + "'");
}

std::size_t AnimatorController::stateIndex(std::string_view name) const {
    if (const auto index = findState(name)) return *index;
    throw Fault("controller '" + name_ + "' has no state '" + std::string(name) + "'");
}

}  // namespace engine
