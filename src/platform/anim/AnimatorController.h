#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace engine {

// An animation state machine as data, shared by every animator that plays it: parameters, states
// and the transitions between them. Transitions are instant; there is no blending between states.
class AnimatorController {
public:
    // The `from` of a transition that may leave whatever state is current.
    static constexpr std::string_view AnyState = "*";

    enum class ParameterType { Trigger, Bool };
    struct Parameter {
        std::string name;
        ParameterType type;
        bool defaultValue;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // null: the state plays nothing
        float speed;
    };
    // A condition by name, for building: a trigger must be set; a bool must equal value.
    struct Requirement {
        std::string parameter;
        bool value = true;
    };
    struct Condition {
        std::size_t parameter;
        bool value;
    };
    struct Transition {
        std::optional<std::size_t> from;  // none: from any state
        std::size_t to;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;  // fraction of the clip that must have played
    };

    explicit AnimatorController(std::string name);

    // Names are unique per kind; building mistakes are faults.
    void addTrigger(std::string name);
    void addBool(std::string name, bool defaultValue = false);
    void addState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1.0f);
    // The state an animator enters first; the first state added unless set.
    void setDefaultState(std::string_view name);
    // Transitions are tried any-state ones first, then those of the current state, each in the order added.
    void addTransition(std::string_view from, std::string_view to,
                       const std::vector<Requirement>& requirements,
                       std::optional<float> exitTime = std::nullopt);

    const std::string& name() const { return name_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    std::size_t defaultState() const;

    std::optional<std::size_t> findParameter(std::string_view name) const;
    std::optional<std::size_t> findState(std::string_view name) const;
    // The index of a name, or a fault naming the controller and the unknown name.
    std::size_t parameterIndex(std::string_view name) const;
    std::size_t stateIndex(std::string_view name) const;
    // Indices into transitions() that may leave a state, in the order they are tried.
    const std::vector<std::size_t>& transitionsFrom(std::size_t state) const { return leaving_.at(state); }
    // Those of them with an exit time, in the same order: the only ones that can start to hold while
    // the parameters stay as they were.
    const std::vector<std::size_t>& timedTransitionsFrom(std::size_t state) const {
        return leavingOnTime_.at(state);
    }

private:
    void addParameter(std::string name, ParameterType type, bool defaultValue);
    void gatherTimedTransitions();

    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::vector<std::size_t>> leaving_;  // per state, any-state transitions first
    std::vector<std::vector<std::size_t>> leavingOnTime_;
    std::vector<std::size_t> fromAnyState_;
    std::optional<std::size_t> defaultState_;
};

}  // namespace engine
