/*
 * Runs the game's frame loop and owns the objects it acts on. New objects pass through makeObject
 * and their components through registerComponent, which files each one in the lists of the hooks
 * it takes part in; frame then walks those lists in a fixed order. Destroy only marks, and
 * sweepDestroyed frees at the end of the frame, so the raw pointers in the lists hold until then.
 * Hooks may add components while a list is being walked, which is why the walks go by index.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/CloneMap.h"
#include "platform/system/Log.h"

namespace engine {

Scene::Scene(Services& services) : services_(&services), scheduler_(*this) {}

Scene::~Scene() {
    // Components go first, children before parents, so no hook sees a half-destroyed parent.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) (*it)->components_.clear();
}

SceneObject& Scene::makeObject(std::string name, SceneObject* parent, bool isTemplate) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), isTemplate));
    SceneObject& object = *objects_.back();
    // Serials count up from 1 in order of creation and are not reused after an object is removed.
    object.serial_ = ++objectsMade_;
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
        noteHierarchyChange();
        object.refreshActivation();
    }
    return object;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    // A child of a template is a template too, so its components stay out of the hook lists as
    // well.
    return makeObject(std::move(name), parent, parent && parent->isTemplate());
}

SceneObject& Scene::CreateTemplate(std::string name, SceneObject* parent) {
    return makeObject(std::move(name), parent, true);
}

SceneObject& Scene::copyTree(const SceneObject& original, SceneObject* parent, CloneMap& map) {
    SceneObject& copy = makeObject(original.name, parent, false);
    copy.tag = original.tag;
    copy.active_ = original.active_;
    copy.refreshActivation();
    copy.localPosition = original.localPosition;
    copy.localRotation = original.localRotation;
    copy.localScale = original.localScale;
    // Recorded for remap, which Instantiate runs only after the whole tree is copied: a component
    // may refer to an object or component that is copied after it.
    map.add(&original, &copy);
    for (const auto& component : original.components_) {
        auto clone = component->clone();
        clone->object_ = &copy;
        map.add(component.get(), clone.get());
        // Does not go through attach, which would register the clone, and in a begun scene run its
        // OnCreate, while its references still point into the original.
        copy.components_.push_back(std::move(clone));
    }
    copy.componentsChanged();
    copy.refreshComponentsRunning();
    for (const SceneObject* child : original.children_) copyTree(*child, &copy, map);
    return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    CloneMap map;
    SceneObject& root = copyTree(original, parent, map);
    // Register and create in copy order, once every reference can be re-pointed.
    std::vector<SceneObject*> stack{&root};
    std::vector<Component*> added;
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        for (auto& component : object->components_) {
            component->remap(map);
            added.push_back(component.get());
        }
        // Pushed in reverse because the stack gives back the last entry first: children A, B go in
        // as B, A and come out as A, B, the order in which copyTree made them.
        for (auto it = object->children_.rbegin(); it != object->children_.rend(); ++it) stack.push_back(*it);
    }
    // Waits until the loop above has remapped every component, since an OnCreate run from here may
    // reach any part of the copy.
    for (Component* component : added) registerComponent(*component);
    return root;
}

// The lists are filled before OnCreate runs, so components added by that hook land behind this one
// and creation order holds. Before begin the component is only filed; afterwards it is created at
// once.
void Scene::registerComponent(Component& component) {
    components_.push_back(&component);
    if (component.isRaycastTarget()) raycastTargets_.push_back(&component);
    if (component.isModal()) modalPanels_.push_back(&component);
    if (component.isCanvas()) canvases_.push_back(&component);
    if (!component.object().isTemplate()) {
        const unsigned overridden = component.frameHooks();
        if (overridden & Component::UpdateHook) updaters_.add(component, component.updateRun());
        if (overridden & Component::FixedUpdateHook)
            fixedUpdaters_.add(component, component.fixedUpdateRun());
        if (component.wantsAnimation())
            animated_.push_back(Animated{&component, component.animatesOnlyWhileActive()});
        if (component.wantsInput()) inputHandlers_.push_back(&component);
        unstarted_.push_back(&component);
    }
    if (begun_) createComponent(component);
}

void Scene::createComponent(Component& component) {
    if (component.created_ || component.object().isTemplate()) return;
    // Set before the hook, so OnCreate runs at most once even if it faults or leads back here.
    component.created_ = true;
    noteStartChance();
    guarded(&component, "OnCreate", [&] { component.OnCreate(); });
}

void Scene::Destroy(SceneObject& object) {
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // A marked object had its subtree marked at the same time; children that joined it later
        // are caught by destroyOrphansOfDestroyed.
        if (o->destroyed_) continue;
        o->destroyed_ = true;
        // Clears the running flag of the components at once, though they stay in memory until the
        // sweep.
        o->refreshComponentsRunning();
        for (auto& component : o->components_) scheduler_.forget(*component);
        for (SceneObject* child : o->children_) stack.push_back(child);
    }
    sweepNeeded_ = true;
}

void Scene::Destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    scheduler_.forget(component);
    sweepNeeded_ = true;
}

// Scans in creation order, so the oldest match wins; inactive objects are found too.
SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& object : objects_)
        if (!object->destroyed_ && !object->isTemplate_ && object->name == name) return object.get();
    return nullptr;
}

void Scene::begin() {
    // Set before the loop, so a component added by an OnCreate hook is created at once by
    // registerComponent. The loop still reaches it, and createComponent then returns early.
    begun_ = true;
    // Hooks may add objects; index so that late additions are handled too.
    for (std::size_t i = 0; i < components_.size(); ++i) createComponent(*components_[i]);
    startPending();
}

void Scene::startPending() {
    // Waiting components whose objects are all inactive stay waiting until some object turns active
    // or a component is added; only enabling a component goes unnoticed, and that is looked at below.
    if (onlyInactiveUnstarted_ && startChancesSeen_ == startChances_) return;
    // Only components still waiting are visited; start hooks may register more, handled in turn.
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (c->started_ || !c->created_ || !c->isActive()) continue;
        // Set before the hook, so a Start that faults is not tried again.
        c->started_ = true;
        guarded(c, "Start", [c] { c->Start(); });
    }
    // Assumed until the check below meets a waiting component on an active object. If it stays
    // true and no new start chance arises, later calls return at the top without a walk.
    onlyInactiveUnstarted_ = true;
    std::erase_if(unstarted_, [this](const Component* c) {
        if (c->started_) return true;
        const SceneObject& o = c->object();
        // Disabled, not yet created, or turned active by a later start hook: look again next frame.
        if (!c->destroyed_ && !o.destroyed_ && o.activeInHierarchy_) onlyInactiveUnstarted_ = false;
        return false;
    });
    // Chances raised by the start hooks above count as seen: the loop has visited what they added,
    // and the check has looked at what they turned active.
    startChancesSeen_ = startChances_;
}

// Starts come before the fixed steps and updates, so a component added by an update gets its Start
// in the next frame at the earliest. The sweep comes last, so nothing marked is freed while the
// other stages still use it.
void Scene::frame(float delta) {
    // A negative delta becomes 0, so time never runs back, and a stall of 2 seconds advances the
    // game by only 0.333.
    delta_ = std::clamp(delta, 0.0f, MaxDelta);
    time_ += delta_;
    ++frameCount_;
    if (inputStage_) inputStage_();
    runInputHandlers();
    startPending();
    runFixedSteps();
    runUpdates();
    scheduler_.runDueCalls();
    scheduler_.resumeRoutines();
    runAnimations();
    if (renderStage_) renderStage_();
    sweepDestroyed();
}

void Scene::runInputHandlers() {
    for (std::size_t i = 0; i < inputHandlers_.size(); ++i) {
        Component* c = inputHandlers_[i];
        // Asks for created, not started: handlers run ahead of startPending, so a component may
        // process input before its Start.
        if (c->created_ && c->isActive()) guarded(c, "ProcessInput", [c] { c->ProcessInput(); });
    }
}

void Scene::HookList::add(Component& component, Component::HookRun run) {
    const std::size_t index = components.size();
    components.push_back(&component);
    runs.push_back(run);
    // Runs A, A, null, B give the stretches [0,2), [2,3), [3,4). A null run is kept from merging
    // even with another null, because runHook calls only the first component of such a stretch.
    if (run && !stretches.empty() && stretches.back().run == run && stretches.back().last == index)
        ++stretches.back().last;
    else
        stretches.push_back(Stretch{index, index + 1, run});
}

template <class Dead>
void Scene::HookList::eraseIf(Dead dead) {
    // Survivors slide down in order, and components and runs must move together because they share
    // an index.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (dead(components[i])) continue;
        components[kept] = components[i];
        runs[kept] = runs[i];
        ++kept;
    }
    components.resize(kept);
    runs.resize(kept);
    // Rebuilt from nothing, since indices have shifted and neighbours may now merge: with runs A,
    // B, A and the middle one dead, [0,1), [1,2), [2,3) becomes [0,2).
    stretches.clear();
    for (std::size_t i = 0; i < kept; ++i) {
        if (runs[i] && !stretches.empty() && stretches.back().run == runs[i])
            ++stretches.back().last;
        else
            stretches.push_back(Stretch{i, i + 1, runs[i]});
    }
}

// Components that join while the hook runs have not started, so the stretches are those of its
// start; each is copied before it runs, as the lists may move when they grow.
template <class CallHook>
void Scene::runHook(const HookList& hook, std::string_view name, CallHook callHook) {
    const std::size_t count = hook.stretches.size();
    for (std::size_t i = 0; i < count; ++i) {
        const HookList::Stretch stretch = hook.stretches[i];
        if (stretch.run) {
            stretch.run(hook.components, stretch.first, stretch.last);
            continue;
        }
        Component* c = hook.components[stretch.first];
        if (c->runsFrameHooks()) guarded(c, name, [&] { callHook(*c); });
    }
}

void Scene::runFixedSteps() {
    accumulator_ += delta_;
    // The small tolerance lets a sum that rounding left just under 0.02 still count as a step.
    // From an empty accumulator, a delta of 0.05 runs two steps and carries about 0.01 into the
    // next frame.
    while (accumulator_ >= FixedStep - 1e-6f) {
        accumulator_ -= FixedStep;
        runHook(fixedUpdaters_, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    }
    // A step taken within the tolerance can leave a tiny negative rest, which is dropped here.
    accumulator_ = std::max(accumulator_, 0.0f);
}

void Scene::runUpdates() {
    runHook(updaters_, "Update", [](Component& c) { c.Update(); });
}

void Scene::runAnimations() {
    for (std::size_t i = 0; i < animated_.size(); ++i) {
        Component* c = animated_[i].component;
        // Components without this restriction animate even while their object is inactive.
        if (animated_[i].onlyWhileActive && !c->isActive()) continue;
        if (c->created_ && !c->isDestroyed() && !c->object().isTemplate() && !c->object().isDestroyed())
            guarded(c, "Animate", [this, c] { c->Animate(delta_); });
    }
}

void Scene::sweepDestroyed() {
    if (!sweepNeeded_) return;
    destroyOrphansOfDestroyed();
    // Cleared after the orphan pass, whose Destroy calls set it again.
    sweepNeeded_ = false;
    auto dead = [](const Component* c) { return c->destroyed_ || c->object().isDestroyed(); };
    for (auto& object : objects_)
        for (auto& component : object->components_)
            if (component->created_ && dead(component.get()))
                guarded(component.get(), "OnDestroy", [&] { component->OnDestroy(); });
    // The scheduler lets go of what the dead owned before they are freed: its frame loop never
    // asks whether an owner is still there.
    scheduler_.dropDestroyedOwners();
    // The lists drop their pointers before any component is freed below, because the test reads
    // the component itself.
    std::erase_if(components_, dead);
    updaters_.eraseIf(dead);
    fixedUpdaters_.eraseIf(dead);
    std::erase_if(animated_, [&dead](const Animated& animated) { return dead(animated.component); });
    std::erase_if(inputHandlers_, dead);
    std::erase_if(raycastTargets_, dead);
    std::erase_if(modalPanels_, dead);
    std::erase_if(canvases_, dead);
    std::erase_if(unstarted_, dead);
    for (auto& object : objects_) {
        if (!object->destroyed_) {
            if (std::erase_if(object->components_,
                              [](const auto& component) { return component->destroyed_; }) > 0) {
                object->componentsChanged();
                // Remembered lookups may point at a component just freed; the new stamp tells
                // their holders to look again.
                noteHierarchyChange();
            }
            continue;
        }
        // Only a live parent needs the link removed; a dead one is freed along with its list.
        if (object->parent_ && !object->parent_->destroyed_)
            std::erase(object->parent_->children_, object.get());
    }
    if (std::erase_if(objects_, [](const auto& object) { return object->destroyed_; }) > 0)
        noteHierarchyChange();
}

// An object created or moved under a parent after that parent was destroyed would outlive it with
// a dangling parent; it goes with the parent, as every child does.
void Scene::destroyOrphansOfDestroyed() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& object = *objects_[i];
        if (object.destroyed_) continue;
        for (const SceneObject* up = object.parent_; up != nullptr; up = up->parent_) {
            if (!up->destroyed_) continue;
            // One dead ancestor at any height is enough. Destroy marks the whole subtree, so
            // objects below this one are skipped when the loop reaches them.
            Destroy(object);
            break;
        }
    }
}

// A null component gives a line such as "fault in scene Update: " followed by the fault's own
// text.
void Scene::reportFault(const Component* component, std::string_view operation,
                        const std::exception& fault) const {
    const std::string who =
        component ? std::string(component->typeName()) + " on '" + component->object().name + "'"
                  : std::string("scene");
    Log::line("fault in " + who + " " + std::string(operation) + ": " + fault.what());
}

}  // namespace engine
