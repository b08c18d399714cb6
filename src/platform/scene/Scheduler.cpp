#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
// Game time is a sum of float deltas; a hair of slack keeps "at least" comparisons exact in intent.
constexpr double TimeSlack = 1e-7;
}  // namespace

void Scheduler::invoke(Component& target, const std::string& name, float delay, float period) {
    calls_.push_back(Call{&target, target.lifetime(), name, scene_.time() + std::max(0.0f, delay), period,
                          target.operations().findOperation(name)});
}

void Scheduler::cancel(const Component& target, const std::string& name) {
    for (Call& call : calls_)
        if (call.target == &target && call.name == name) call.cancelled = ended_ = true;
}

void Scheduler::cancelAll(const Component& target) {
    for (Call& call : calls_)
        if (call.target == &target) call.cancelled = ended_ = true;
}

bool Scheduler::isInvoking(const Component& target, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return !call.cancelled && call.target == &target && call.name == name;
    });
}

void Scheduler::runDueCalls() {
    const double now = scene_.time() + TimeSlack;
    // Calls added while running wait for the next frame; each repeating call fires at most once a frame.
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (calls_[i].cancelled || calls_[i].due > now || calls_[i].life.expired()) continue;
        Component* target = calls_[i].target;
        const OperationTable::Operation* operation = calls_[i].operation;
        const std::string name = calls_[i].name;
        if (calls_[i].period >= 0.0f) {
            calls_[i].due += calls_[i].period > 0.0f ? calls_[i].period : scene_.deltaTime();
        } else {
            calls_[i].cancelled = ended_ = true;
        }
        if (!target->isActive()) continue;  // inactive objects get no calls
        scene_.guarded(target, name, [&] {
            if (operation)
                (*operation)(*target, Argument{});
            else
                target->call(name);  // reports the missing operation
        });
    }
    compactIfEnded();
}

void Scheduler::start(Component& owner, const std::string& name, Routine routine) {
    auto running = std::make_unique<Running>(Running{&owner, owner.lifetime(), name, std::move(routine)});
    Running& ref = *running;
    routines_.push_back(std::move(running));
    step(ref);
}

void Scheduler::step(Running& running) {
    scene_.guarded(running.owner, running.name, [&] {
        try {
            running.routine.resume();
        } catch (...) {
            running.stopped = ended_ = true;
            throw;
        }
    });
    if (running.routine.done()) {
        running.stopped = ended_ = true;
    } else {
        noteWait(running);
    }
}

void Scheduler::noteWait(Running& running) const {
    const Wait& wait = running.routine.wait();
    running.waitFrame = scene_.frameCount();
    running.resumeAt = wait.kind == Wait::Kind::Seconds ? scene_.time() + wait.seconds : scene_.time();
}

void Scheduler::stop(const Component& owner, const std::string& name) {
    for (auto& running : routines_)
        if (running->owner == &owner && running->name == name) running->stopped = ended_ = true;
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& running : routines_)
        if (running->owner == &owner) running->stopped = ended_ = true;
}

std::size_t Scheduler::runningRoutines(const Component& owner, const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [&](const auto& running) {
            return !running->stopped && running->owner == &owner && running->name == name;
        }));
}

void Scheduler::resumeRoutines() {
    const double now = scene_.time() + TimeSlack;
    const std::int64_t frame = scene_.frameCount();
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& running = *routines_[i];
        // The routine's own fields first: most routines are waiting, and the lifetime is elsewhere.
        if (running.stopped || running.waitFrame >= frame || running.resumeAt > now) continue;
        if (running.life.expired()) continue;
        step(running);
    }
    compactIfEnded();
}

void Scheduler::compactIfEnded() {
    // Entries leave only once cancelled or stopped (a destroyed owner is forgotten first), so a
    // frame in which nothing ended has nothing to drop.
    if (!ended_) return;
    ended_ = false;
    compact(calls_);
    compact(routines_);
}

void Scheduler::forget(const Component& owner) {
    cancelAll(owner);
    stopAll(owner);
}

template <class T>
void Scheduler::compact(std::vector<T>& list) {
    std::erase_if(list, [](const T& entry) {
        if constexpr (std::is_same_v<T, Call>) {
            return entry.cancelled || entry.life.expired();
        } else {
            return entry->stopped || entry->life.expired();
        }
    });
}

}  // namespace engine
