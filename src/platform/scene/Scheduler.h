#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/OperationTable.h"
#include "platform/scene/Routine.h"

namespace engine {

class Component;
class Scene;

// Delayed calls, repeating calls and timed routines, each owned by a component and named.
class Scheduler {
public:
    explicit Scheduler(Scene& scene) : scene_(scene) {}

    // Calls: period below zero means once.
    void invoke(Component& target, const std::string& name, float delay, float period);
    void cancel(const Component& target, const std::string& name);
    void cancelAll(const Component& target);
    bool isInvoking(const Component& target, const std::string& name) const;

    // Routines: runs the routine at once up to its first wait, then keeps it until it ends.
    void start(Component& owner, const std::string& name, Routine routine);
    void stop(const Component& owner, const std::string& name);
    void stopAll(const Component& owner);
    std::size_t runningRoutines(const Component& owner, const std::string& name) const;

    // Frame stages.
    void runDueCalls();
    void resumeRoutines();
    // Drops everything a destroyed component owned.
    void forget(const Component& owner);
    // Drops, there and then, every call and routine of a component that is destroyed or whose
    // object is: the scene calls it just before it frees them, so no entry outlives its owner.
    void dropDestroyedOwners();

private:
    struct Call {
        Component* target;
        std::string name;
        float period;
        // Looked up once when the call is made: a component's operations never change. Null when
        // it has none of that name, and each firing reports it.
        const OperationTable::Operation* operation = nullptr;
        bool cancelled = false;
    };
    struct Running {
        Component* owner;
        std::string name;
        Routine routine;
        bool stopped = false;
    };
    // When a routine may go on: not in the frame it last waited in, and not before the time.
    struct Wake {
        double at = 0.0;
        std::int64_t frame = 0;
    };
    void cancelCall(std::size_t index);
    void stopRoutine(std::size_t index);
    void step(std::size_t index);
    void compactIfEnded();
    void compactCalls();
    void compactRoutines();

    Scene& scene_;
    // Each frame looks only at the due times and wakes, kept apart from the rest so that the many
    // waiting entries cost one small read each; an ended entry waits forever until compaction.
    std::vector<Call> calls_;
    std::vector<double> callDue_;  // beside calls_, index for index
    std::vector<Running> routines_;
    std::vector<Wake> wakes_;  // beside routines_, index for index
    bool ended_ = false;       // a call or routine was cancelled or stopped since the last compaction
};

}  // namespace engine
