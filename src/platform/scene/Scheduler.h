#pragma once

#include <cstdint>
#include <memory>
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

private:
    struct Call {
        Component* target;
        std::weak_ptr<void> life;
        std::string name;
        double due;
        float period;
        // Looked up once when the call is made: a component's operations never change. Null when
        // it has none of that name, and each firing reports it.
        const OperationTable::Operation* operation = nullptr;
        bool cancelled = false;
    };
    struct Running {
        Component* owner;
        std::weak_ptr<void> life;
        std::string name;
        Routine routine;
        double resumeAt = 0.0;
        std::int64_t waitFrame = 0;
        bool stopped = false;
    };
    void noteWait(Running& running) const;
    void step(Running& running);
    template <class T>
    static void compact(std::vector<T>& list);
    void compactIfEnded();

    Scene& scene_;
    std::vector<Call> calls_;
    std::vector<std::unique_ptr<Running>> routines_;
    bool ended_ = false;  // a call or routine was cancelled or stopped since the last compaction
};

}  // namespace engine
