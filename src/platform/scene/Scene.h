#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Scheduler.h"

namespace engine {

struct Services;

// The one game scene: owns every object, runs the frame loop in the engine's fixed order.
class Scene {
public:
    static constexpr float FixedStep = 0.02f;
    static constexpr float MaxDelta = 0.333f;

    explicit Scene(Services& services);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Services& services() const { return *services_; }
    Scheduler& scheduler() { return scheduler_; }

    // Objects. Creation hooks run at begin() for objects made before it, at once for later ones.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& CreateTemplate(std::string name, SceneObject* parent = nullptr);
    // Deep copy of an object or template (components clone themselves) under parent.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // Marks the object and its descendants; they are removed at the end of the frame.
    void Destroy(SceneObject& object);
    // Marks one component: it gets no more hooks, scheduled calls or routines and is removed from its
    // object at the end of the frame, when its lifetime token expires.
    void Destroy(Component& component);
    // The first live, non-template object of that name, or null.
    SceneObject* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    // Changes whenever an object joins or leaves a parent, is renamed or removed, or a component is
    // removed: what was found by a path of names, and the component on it that took an animated
    // value, while it stays the same are still what the same path and name find.
    std::uint64_t hierarchyStamp() const { return hierarchyStamp_; }
    // While a query that moves nothing runs (a pointer ray against every collider), each object's
    // placement is checked against its local values once, not again for every object below it.
    // Holds nest; placementHoldSpan() is 0 outside them and new for each outermost one.
    void holdPlacements() const {
        if (placementHolds_++ == 0) ++placementHoldSpans_;
    }
    void releasePlacements() const { --placementHolds_; }
    std::uint64_t placementHoldSpan() const { return placementHolds_ > 0 ? placementHoldSpans_ : 0; }
    // Components that pointer rays can hit, in creation order (templates' included; callers filter).
    const std::vector<Component*>& raycastTargets() const { return raycastTargets_; }
    // Components that mark a modal panel, in creation order (templates' included; callers filter).
    const std::vector<Component*>& modalPanels() const { return modalPanels_; }
    // Canvas components, in creation order (templates' included; callers filter).
    const std::vector<Component*>& canvases() const { return canvases_; }

    // Scene start: creation hooks for every object made so far, then start hooks of the active ones.
    void begin();
    bool begun() const { return begun_; }
    // One frame of delta seconds (capped at MaxDelta).
    void frame(float delta);

    // Game time: the sum of frame deltas.
    double time() const { return time_; }
    float deltaTime() const { return delta_; }
    std::int64_t frameCount() const { return frameCount_; }

    // Stages the platform plugs in: input sampling (first), rendering (after animation).
    void setInputStage(std::function<void()> stage) { inputStage_ = std::move(stage); }
    void setRenderStage(std::function<void()> stage) { renderStage_ = std::move(stage); }

    // Runs fn, catching a fault: logs one line naming the component and operation, then carries on.
    template <class Operation>
    void guarded(const Component* component, std::string_view operation, Operation&& fn) const {
        try {
            fn();
        } catch (const std::exception& fault) {
            reportFault(component, operation, fault);
        }
    }
    // Logs one line naming the component (or the scene, for null) and the operation that faulted.
    void reportFault(const Component* component, std::string_view operation,
                     const std::exception& fault) const;
    // As guarded, but the operation's name is asked of nameOf only for a fault: the scheduler's
    // names live in lists that the operation itself may grow.
    template <class NameOf, class Operation>
    void guardedNamed(const Component* component, NameOf&& nameOf, Operation&& fn) const {
        try {
            fn();
        } catch (const std::exception& fault) {
            reportFault(component, nameOf(), fault);
        }
    }

private:
    friend class SceneObject;
    SceneObject& makeObject(std::string name, SceneObject* parent, bool isTemplate);
    SceneObject& copyTree(const SceneObject& original, SceneObject* parent, CloneMap& map);
    void registerComponent(Component& component);
    void createComponent(Component& component);
    void startPending();
    void runInputHandlers();
    void runFixedSteps();
    void runUpdates();
    void runAnimations();
    void sweepDestroyed();
    void destroyOrphansOfDestroyed();
    // A frame hook's components in creation order, each with its class's run beside it; stretches
    // of one class are run by that class at once.
    struct HookList {
        // components[first, last) are of one class, run by run; a component without a run is a
        // stretch of its own, called through its virtual hook.
        struct Stretch {
            std::size_t first;
            std::size_t last;
            Component::HookRun run;
        };
        std::vector<Component*> components;
        std::vector<Component::HookRun> runs;
        std::vector<Stretch> stretches;  // kept as components join and leave
        void add(Component& component, Component::HookRun run);
        template <class Dead>
        void eraseIf(Dead dead);
    };
    template <class CallHook>
    void runHook(const HookList& hook, std::string_view name, CallHook callHook);
    std::uint64_t nextPlacementStamp() { return ++placementStamps_; }
    void noteHierarchyChange() { ++hierarchyStamp_; }
    // Something might start now: an object became active in the hierarchy or a component arrived.
    void noteStartChance() { ++startChances_; }

    Services* services_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // creation order
    // Subsets of components_ in the same order; templates' components never run, so they are left out.
    HookList updaters_;       // override Update
    HookList fixedUpdaters_;  // override FixedUpdate
    struct Animated {
        Component* component;
        bool onlyWhileActive;
    };
    std::vector<Animated> animated_;
    std::vector<Component*> inputHandlers_;
    std::vector<Component*> raycastTargets_;  // templates' included
    std::vector<Component*> modalPanels_;     // templates' included
    std::vector<Component*> canvases_;        // templates' included
    std::vector<Component*> unstarted_;       // created or registered, start hook not yet run
    bool begun_ = false;
    bool sweepNeeded_ = false;
    double time_ = 0.0;
    float delta_ = 0.0f;
    float accumulator_ = 0.0f;
    std::int64_t frameCount_ = 0;
    std::uint64_t placementStamps_ = 0;
    mutable int placementHolds_ = 0;
    mutable std::uint64_t placementHoldSpans_ = 0;
    std::uint64_t hierarchyStamp_ = 0;
    std::uint64_t objectsMade_ = 0;
    std::uint64_t startChances_ = 0;
    std::uint64_t startChancesSeen_ = 0;
    bool onlyInactiveUnstarted_ = false;  // after the last look, every waiting object was inactive
    std::function<void()> inputStage_;
    std::function<void()> renderStage_;
};

}  // namespace engine
