/*
 * Plays a controller's state machine on a scene object. Each Animate() call takes at most one
 * transition, advances the state's clock, writes the clip's sampled values into the scene and then
 * sends the events the clock has passed. Hooks, events and component setters run outside code in
 * the middle of this and may change state or controller; playing_, retired_ and entries_ help to
 * notice that and to keep the played clip alive. The value version, the binding and the sample
 * cache save work between rounds and must be invalidated when what they describe changes.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {

namespace {

using ParameterType = AnimatorController::ParameterType;

const char* kindName(ParameterType type) {
    return type == ParameterType::Trigger ? "trigger" : "bool";
}

std::string formatNumber(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    setController(std::move(controller));
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    values_.clear();
    ++valuesVersion_;
    // A clip freed with the old controller could have its address reused by a new one, and the
    // cache is matched by address.
    sampledClip_ = nullptr;
    // When called from a hook or event during Animate(), this keeps the controller being played
    // alive. Once controller_ differs from playing_, further swaps leave retired_ alone.
    if (controller_ && controller_.get() == playing_) retired_ = std::move(controller_);
    controller_ = std::move(controller);
    if (!controller_) return;
    for (const auto& parameter : controller_->parameters()) values_.push_back(parameter.defaultValue);
    enter(controller_->defaultState());
}

const AnimatorController& Animator::requireController() const {
    if (!controller_) throw Fault("animator has no controller");
    return *controller_;
}

std::size_t Animator::parameterOf(const std::string& name, ParameterType type) const {
    const AnimatorController& controller = requireController();
    const std::size_t index = controller.parameterIndex(name);
    const ParameterType actual = controller.parameters()[index].type;
    if (actual != type)
        throw Fault("parameter '" + name + "' of controller '" + controller.name() + "' is a " +
                    kindName(actual) + ", not a " + kindName(type));
    return index;
}

// Every write moves the version on, even one that changes nothing, because takeTransition() uses
// it to decide whether all conditions need asking again.
void Animator::setValue(std::size_t parameter, bool value) {
    values_[parameter] = value;
    ++valuesVersion_;
}

void Animator::SetTrigger(const std::string& name) {
    setValue(parameterOf(name, ParameterType::Trigger), true);
}

void Animator::ResetTrigger(const std::string& name) {
    setValue(parameterOf(name, ParameterType::Trigger), false);
}

bool Animator::isTriggerSet(const std::string& name) const {
    return values_[parameterOf(name, ParameterType::Trigger)] != 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    setValue(parameterOf(name, ParameterType::Bool), value);
}

bool Animator::GetBool(const std::string& name) const {
    return values_[parameterOf(name, ParameterType::Bool)] != 0;
}

bool Animator::isInState(const std::string& name) const {
    return requireController().stateIndex(name) == state_;
}

const std::string& Animator::currentState() const {
    return requireController().states()[state_].name;
}

void Animator::Play(const std::string& state) {
    changeState(requireController().stateIndex(state), "Play");
}

// Counts plays and is not wrapped: 5 seconds into a clip of 2 seconds gives 2.5. A state with no
// clip or no length counts as finished, so an exit time of up to 1 holds at once.
float Animator::normalizedTime() const {
    if (!controller_) return 0.0f;
    const auto& clip = controller_->states()[state_].clip;
    if (!clip || clip->length() <= 0.0f) return 1.0f;
    return static_cast<float>(elapsed_ / clip->length());
}

// Counts each entry, also one into the same state, so a running event round can tell that it was
// interrupted. Clearing the binding forces a new lookup, and clearing the flag allows one new
// binding report.
void Animator::enter(std::size_t state) {
    state_ = state;
    elapsed_ = 0.0;
    entering_ = true;
    ++entries_;
    bindingReported_ = false;
    binding_.clip = nullptr;
}

void Animator::changeState(std::size_t state, std::string_view reason) {
    const std::size_t from = state_;
    // Entered before the hook runs, so the hook sees the new state and may call Play() itself
    // without being overwritten.
    enter(state);
    if (onTransition)
        onTransition(*this, controller_->states()[from].name, controller_->states()[state].name, reason);
}

void Animator::Animate(float delta) {
    if (!controller_ || !isActive()) return;
    // An event or hook replacing the controller leaves the one played in retired_ until the next
    // round, so the clip being played is not freed under it.
    retired_.reset();
    const AnimatorController* controller = controller_.get();
    playing_ = controller;
    // Comes before the clock moves, so a state entered now already plays this round's delta.
    takeTransition();
    if (controller_.get() != controller) return;  // the transition hook swapped the state machine
    const AnimatorController::State& state = controller->states()[state_];
    // A NaN or infinite speed pauses, and a negative one is raised to 0, so this factor cannot run
    // the clock backwards.
    const double factor = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
    const double from = elapsed_;
    const bool fromEntry = entering_;
    elapsed_ += static_cast<double>(delta) * factor * state.speed;
    entering_ = false;
    if (!state.clip) {
        playing_ = nullptr;
        return;
    }
    applyCurves(*state.clip);
    fireEvents(*state.clip, from, elapsed_, fromEntry);
    playing_ = nullptr;
}

// Takes the first transition that holds, in the order the controller lists them, and at most one.
// When neither a value nor the state has changed since a search came up empty, only transitions
// with an exit time can hold now, so only those are asked.
bool Animator::takeTransition() {
    // Nothing a transition asks about has changed since none held, but the state's played time.
    const bool quiet = quietVersion_ == valuesVersion_ && quietEntry_ == entries_;
    for (const std::size_t index :
         quiet ? controller_->timedTransitionsFrom(state_) : controller_->transitionsFrom(state_)) {
        const AnimatorController::Transition& transition = controller_->transitions()[index];
        if (!holds(transition)) continue;
        // Using up a trigger comes before the hook, so a hook that sets it again is not undone.
        // Triggers the transition did not ask about stay set.
        for (const auto& condition : transition.conditions)
            if (controller_->parameters()[condition.parameter].type == ParameterType::Trigger)
                setValue(condition.parameter, false);
        changeState(transition.to, onTransition ? reasonFor(transition) : std::string());
        return true;
    }
    quietVersion_ = valuesVersion_;
    quietEntry_ = entries_;
    return false;
}

bool Animator::holds(const AnimatorController::Transition& transition) const {
    if (transition.exitTime && normalizedTime() < *transition.exitTime) return false;
    return std::all_of(
        transition.conditions.begin(), transition.conditions.end(),
        [this](const auto& condition) { return (values_[condition.parameter] != 0) == condition.value; });
}

std::string Animator::reasonFor(const AnimatorController::Transition& transition) const {
    std::string reason;
    for (const auto& condition : transition.conditions) {
        const auto& parameter = controller_->parameters()[condition.parameter];
        if (!reason.empty()) reason += ", ";
        reason += parameter.type == ParameterType::Trigger
                      ? "trigger " + parameter.name
                      : parameter.name + (condition.value ? " is true" : " is false");
    }
    if (transition.exitTime)
        reason += (reason.empty() ? "exit time " : ", exit time ") + formatNumber(*transition.exitTime);
    return reason.empty() ? "no condition" : reason;
}

// Looks up each curve's object once and, for position and scale, the address of the float itself.
// These raw pointers are good only for the clip and hierarchy stamp recorded at the end, which
// applyCurves() compares before each curve. Takers start empty and are found on the first write.
void Animator::bind(const AnimationClip& clip, std::uint64_t stamp) {
    const auto& curves = clip.curves();
    binding_.targets.resize(curves.size());
    binding_.takers.assign(curves.size(), nullptr);
    binding_.slots.assign(curves.size(), nullptr);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        SceneObject* target = object().Find(curves[i].path());
        binding_.targets[i] = target;
        if (!target) continue;
        if (curves[i].channel() == AnimationCurve::Channel::Position)
            binding_.slots[i] = &target->localPosition[curves[i].axis()];
        else if (curves[i].channel() == AnimationCurve::Channel::Scale)
            binding_.slots[i] = &target->localScale[curves[i].axis()];
    }
    binding_.clip = &clip;
    binding_.stamp = stamp;
}

// Reuses the last samples while clip and time are the same, as when paused or holding the last
// pose. Comparing bits makes the match exact, so 0 and -0 count as different and a NaN matches
// itself.
const std::vector<float>& Animator::samplesAt(const AnimationClip& clip, float time) {
    if (sampledClip_ == &clip &&
        std::bit_cast<std::uint32_t>(sampledAt_) == std::bit_cast<std::uint32_t>(time))
        return sampled_;
    sampled_.clear();
    for (const AnimationCurve& curve : clip.curves()) sampled_.push_back(curve.sample(time));
    sampledClip_ = &clip;
    sampledAt_ = time;
    return sampled_;
}

// The first component that takes the value is remembered for this curve until the next bind(). If
// it exposes a float, the address becomes the slot and later rounds write it directly, without
// calling the component.
bool Animator::setComponentValue(SceneObject& target, std::size_t curve, const std::string& property,
                                 float value) {
    Component*& taker = binding_.takers[curve];
    if (taker) return taker->setAnimatedValue(property, value);
    const auto& components = target.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (float* field = components[i]->animatedField(property)) {
            binding_.slots[curve] = field;
            taker = components[i].get();
            *field = value;
            return true;
        }
        if (components[i]->setAnimatedValue(property, value)) {
            taker = components[i].get();
            return true;
        }
    }
    return false;
}

// Gathers the axes keyed on one object into one entry, because reading Euler angles back between
// single axis writes could return a different triple for the same rotation.
void Animator::setRotationAxis(std::vector<RotationWrite>& writes, SceneObject& target, int axis,
                               float degrees) {
    auto it = std::find_if(writes.begin(), writes.end(),
                           [&](const RotationWrite& w) { return w.target == &target; });
    if (it == writes.end()) it = writes.insert(writes.end(), RotationWrite{&target});
    it->degrees[axis] = degrees;
    it->keyed[axis] = true;
}

void Animator::applyRotations(const std::vector<RotationWrite>& writes) {
    for (const RotationWrite& write : writes) {
        glm::vec3 degrees = glm::degrees(glm::eulerAngles(write.target->localRotation));
        for (int axis = 0; axis < 3; ++axis)
            if (write.keyed[axis]) degrees[axis] = write.degrees[axis];
        write.target->localRotation = glm::quat(glm::radians(degrees));
    }
}

void Animator::applyCurves(const AnimationClip& clip) {
    const float time = clip.clipTime(elapsed_);
    std::vector<RotationWrite>& rotations = rotations_;
    rotations.clear();
    const auto& curves = clip.curves();
    const std::vector<float>& values = samplesAt(clip, time);
    const Scene& owner = scene();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // Asked before every curve: a value written by an earlier one may have moved objects about.
        if (binding_.clip != &clip || binding_.stamp != owner.hierarchyStamp())
            bind(clip, owner.hierarchyStamp());
        if (float* slot = binding_.slots[i]) {
            *slot = values[i];
            continue;
        }
        const AnimationCurve& curve = curves[i];
        SceneObject* target = binding_.targets[i];
        if (!target) {
            reportBinding(clip, curve, "no such object");
            continue;
        }
        const float value = values[i];
        switch (curve.channel()) {
            case AnimationCurve::Channel::Position:
                target->localPosition[curve.axis()] = value;
                break;
            case AnimationCurve::Channel::Scale:
                target->localScale[curve.axis()] = value;
                break;
            case AnimationCurve::Channel::Rotation:
                setRotationAxis(rotations, *target, curve.axis(), value);
                break;
            case AnimationCurve::Channel::Active:
                target->SetActive(value > 0.5f);
                break;
            case AnimationCurve::Channel::ComponentValue:
                if (!setComponentValue(*target, i, curve.property(), value))
                    reportBinding(clip, curve, "no component takes the value");
                break;
        }
    }
    applyRotations(rotations);
}

// Reports once per state entry, as enter() resets the flag; otherwise a missing object would be
// reported each frame for each of its curves.
void Animator::reportBinding(const AnimationClip& clip, const AnimationCurve& curve,
                             std::string_view problem) {
    if (bindingReported_) return;
    bindingReported_ = true;
    scene().guarded(this, "Animate", [&] {
        throw Fault("clip '" + clip.name() + "' keys " + curve.property() + " of '" + curve.path() +
                    "': " + std::string(problem));
    });
}

// Sends the events after from, up to and including to, so one on the boundary between two rounds
// fires once. Right after entry the start counts too, or an event at time 0 would be missed.
void Animator::fireEvents(const AnimationClip& clip, double from, double to, bool fromEntry) {
    const auto& events = clip.events();
    if (events.empty()) return;
    const std::uint64_t entry = entries_;
    const auto crossed = [&](double at) { return at > from || (fromEntry && at >= from); };
    if (!clip.loops()) {
        // The entry round is let through because a clip of length zero has from equal to its
        // length at once.
        if (from >= clip.length() && !fromEntry) return;  // the last pose, held: every event is behind
        for (const auto& event : events)
            if (event.time <= to && crossed(event.time) && !fireEvent(event, entry)) return;
        return;
    }
    const double length = clip.length();
    // After a long frame only the last MaxEventLoopsPerFrame plays send events, which bounds the
    // loop below. The moved start is no longer the entry, so it is exclusive again.
    if (to - from > MaxEventLoopsPerFrame * length) {
        from = to - MaxEventLoopsPerFrame * length;
        fromEntry = false;
    }
    // With length 2, from 3.5 and to 4.5, play 1 sends an event keyed at 1.8 (at 3.8) and play 2
    // one keyed at 0.3 (at 4.3); play 3 would start at 6, which ends the loop.
    for (double loop = std::floor(from / length); loop * length <= to; loop += 1.0) {
        for (const auto& event : events) {
            const double at = loop * length + event.time;
            if (at > to) break;
            if (crossed(at) && !fireEvent(event, entry)) return;
        }
    }
}

// Sends one event; false once the round must stop (the state changed or the object went inactive).
bool Animator::fireEvent(const AnimationClip::Event& event, std::uint64_t entry) {
    scene().guarded(this, "event " + event.operation, [&] {
        const auto& components = object().components();
        // Asked first, so that an event no component answers becomes a Fault.
        const bool received = std::any_of(components.begin(), components.end(),
                                          [&](const auto& c) { return c->hasOperation(event.operation); });
        if (!received)
            throw Fault("no component of '" + object().name + "' has operation '" + event.operation + "'");
        object().SendMessage(event.operation, event.argument);
    });
    return entries_ == entry && isActive();
}

// The operations an animator offers by name, in one table built on the first call and shared by
// all animators.
const OperationTable& Animator::operations() const {
    static const OperationTable table = OperationsOf<Animator>()
                                            .op("SetTrigger", &Animator::SetTrigger)
                                            .op("ResetTrigger", &Animator::ResetTrigger)
                                            .op("Play", &Animator::Play);
    return table;
}

}  // namespace engine
