#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"

namespace engine {

// Plays a shared state machine on its object: parameter values, the current state and its time are
// per animator. Each frame, while its object is active: at most one transition is taken (the new
// state is entered at time 0), time advances by delta × speed × the state's speed, the clip's
// curves are applied and the events whose time was crossed are sent to the object. While inactive
// it keeps its state and parameters and does not advance.
class Animator : public ComponentOf<Animator> {
public:
    static constexpr const char* TypeName = "Animator";
    // Events of a looping clip fire for at most this many loops in one frame; older crossings are dropped.
    static constexpr int MaxEventLoopsPerFrame = 3;

    // Called on every change of state, with the reason ("trigger Play", "exit time 0.9", "Play" …).
    using TransitionHook = std::function<void(const Animator& animator, std::string_view from,
                                              std::string_view to, std::string_view reason)>;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Puts every parameter to its default and enters the default state.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters; an unknown name or a parameter of the other kind is a fault.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // States; an unknown name is a fault.
    bool isInState(const std::string& name) const;
    const std::string& currentState() const;
    // Enters the state at once, at time 0; its events at time 0 fire when it next advances.
    void Play(const std::string& state);
    // Seconds played in the current state (already scaled by the speeds).
    double stateTime() const { return elapsed_; }
    // Played fraction of the current state's clip, counting whole loops; 1 for a state without length.
    float normalizedTime() const;

    float speed = 1.0f;  // playback speed factor over every state's speed; below zero plays as zero
    TransitionHook onTransition;

    bool wantsAnimation() const override { return true; }
    bool animatesOnlyWhileActive() const override { return true; }
    void Animate(float delta) override;
    const OperationTable& operations() const override;

private:
    // Euler angles keyed this frame on one object; unkeyed axes keep the object's own angle.
    struct RotationWrite {
        SceneObject* target;
        glm::vec3 degrees{0.0f};
        glm::bvec3 keyed{false};
    };
    static void setRotationAxis(std::vector<RotationWrite>& writes, SceneObject& target, int axis,
                                float degrees);
    static void applyRotations(const std::vector<RotationWrite>& writes);

    const AnimatorController& requireController() const;
    std::size_t parameterOf(const std::string& name, AnimatorController::ParameterType type) const;
    void enter(std::size_t state);
    void changeState(std::size_t state, std::string_view reason);
    bool takeTransition();
    bool holds(const AnimatorController::Transition& transition) const;
    std::string reasonFor(const AnimatorController::Transition& transition) const;
    void applyCurves(const AnimationClip& clip);
    // Finds the object each curve of the clip keys by its path, kept while the scene's hierarchy stays.
    void bind(const AnimationClip& clip, std::uint64_t stamp);
    // Offers the value to the target's components in order; the first that knows the name takes it.
    bool setComponentValue(SceneObject& target, std::size_t curve, const std::string& property, float value);
    const std::vector<float>& samplesAt(const AnimationClip& clip, float time);
    void setValue(std::size_t parameter, bool value);
    void fireEvents(const AnimationClip& clip, double from, double to, bool fromEntry);
    bool fireEvent(const AnimationClip::Event& event, std::uint64_t entry);
    void reportBinding(const AnimationClip& clip, const AnimationCurve& curve, std::string_view problem);

    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorController* playing_ = nullptr;        // the controller of the round under way
    std::shared_ptr<const AnimatorController> retired_;  // replaced during that round
    std::vector<char> values_;                           // per parameter: trigger set, or the bool's value
    std::size_t state_ = 0;
    double elapsed_ = 0.0;
    bool entering_ = false;  // the events at time 0 are still due
    std::uint64_t entries_ =
        0;  // changes with every state entry, so an event that changes state ends the round
    bool bindingReported_ = false;  // a missing curve target is reported once per state entry
    // Curve targets of the current state's clip (null where none), found at a hierarchy stamp. A
    // copy starts unbound: the targets are the original's objects, not the copy's.
    struct Binding {
        const AnimationClip* clip = nullptr;
        std::uint64_t stamp = 0;
        std::vector<SceneObject*> targets;
        std::vector<Component*> takers;  // the component that took a curve's value, once one has
        // Where a curve's value goes once known: a transform's axis, or the taker's field.
        std::vector<float*> slots;
        Binding() = default;
        Binding(const Binding&) {}
        Binding& operator=(const Binding&) = delete;
    };
    Binding binding_;
    // Each curve's value at clip time sampledAt_ of sampledClip_: a clip that holds its last pose
    // writes the same values frame after frame.
    const AnimationClip* sampledClip_ = nullptr;
    float sampledAt_ = 0.0f;
    std::vector<float> sampled_;
    // Rises with every write to values_; while it and the state stay as they were when no
    // transition held, only those waiting for an exit time can hold now.
    std::uint64_t valuesVersion_ = 0;
    std::uint64_t quietVersion_ = 0;
    std::uint64_t quietEntry_ = 0;
    std::vector<RotationWrite> rotations_;  // reused from frame to frame
};

}  // namespace engine
