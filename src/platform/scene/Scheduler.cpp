#include "platform/scene/Scheduler.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
// Game time is a sum of float deltas; a hair of slack keeps "at least" comparisons exact in intent.
constexpr double TimeSlack = 1e-7;
// The due time and wake of an ended entry: never reached, so the frame passes it by.
constexpr double Never = std::numeric_limits<double>::infinity();
const Argument NoArgument{};

bool ownerDestroyed(const Component& owner) {
    return owner.isDestroyed() || owner.object().isDestroyed();
}
}  // namespace

void Scheduler::invoke(Component& target, const std::string& name, float delay, float period) {
    calls_.push_back(Call{&target, name, period, target.operations().findOperation(name)});
    callDue_.push_back(scene_.time() + std::max(0.0f, delay));
}

void Scheduler::cancelCall(std::size_t index) {
    calls_[index].cancelled = ended_ = true;
    callDue_[index] = Never;
}

void Scheduler::cancel(const Component& target, const std::string& name) {
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (calls_[i].target == &target && calls_[i].name == name) cancelCall(i);
}

void Scheduler::cancelAll(const Component& target) {
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (calls_[i].target == &target) cancelCall(i);
}

bool Scheduler::isInvoking(const Component& target, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return !call.cancelled && call.target == &target && call.name == name;
    });
}

void Scheduler::runDueCalls() {
    const double now = scene_.time() + TimeSlack;
    // Calls added while running wait for the next frame; each repeating call fires at most once a frame.
    // Entries are reached by index: a call may add calls, and the list may move.
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (callDue_[i] > now) continue;
        Component* target = calls_[i].target;
        const OperationTable::Operation* operation = calls_[i].operation;
        const float period = calls_[i].period;
        if (period >= 0.0f) {
            callDue_[i] += period > 0.0f ? period : scene_.deltaTime();
        } else {
            cancelCall(i);
        }
        if (!target->isActive()) continue;  // inactive objects get no calls
        scene_.guardedNamed(
            target, [this, i] { return std::string_view(calls_[i].name); },
            [&] {
                if (operation)
                    (*operation)(*target, NoArgument);
                else
                    target->call(calls_[i].name);  // reports the missing operation
            });
    }
    compactIfEnded();
}

void Scheduler::start(Component& owner, const std::string& name, Routine routine) {
    routines_.push_back(Running{&owner, name, std::move(routine)});
    wakes_.push_back(Wake{Never, 0});
    step(routines_.size() - 1);
}

void Scheduler::step(std::size_t index) {
    // A routine may start routines while it runs, and the list may move: entries by index only.
    scene_.guardedNamed(
        routines_[index].owner, [this, index] { return std::string_view(routines_[index].name); },
        [&] {
            try {
                routines_[index].routine.resume();
            } catch (...) {
                stopRoutine(index);
                throw;
            }
        });
    Running& running = routines_[index];
    if (running.routine.done()) {
        stopRoutine(index);
    } else if (!running.stopped) {  // stopped while it ran: it waits for nothing
        const Wait& wait = running.routine.wait();
        const double now = scene_.time();
        wakes_[index] =
            Wake{wait.kind == Wait::Kind::Seconds ? now + wait.seconds : now, scene_.frameCount()};
    }
}

void Scheduler::stopRoutine(std::size_t index) {
    routines_[index].stopped = ended_ = true;
    wakes_[index].at = Never;
}

void Scheduler::stop(const Component& owner, const std::string& name) {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].owner == &owner && routines_[i].name == name) stopRoutine(i);
}

void Scheduler::stopAll(const Component& owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].owner == &owner) stopRoutine(i);
}

std::size_t Scheduler::runningRoutines(const Component& owner, const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [&](const Running& running) {
            return !running.stopped && running.owner == &owner && running.name == name;
        }));
}

void Scheduler::resumeRoutines() {
    const double now = scene_.time() + TimeSlack;
    const std::int64_t frame = scene_.frameCount();
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Wake wake = wakes_[i];
        if (wake.frame >= frame || wake.at > now) continue;
        step(i);
    }
    compactIfEnded();
}

void Scheduler::compactIfEnded() {
    // Entries leave only once cancelled or stopped, so a frame in which nothing ended has nothing
    // to drop.
    if (!ended_) return;
    ended_ = false;
    compactCalls();
    compactRoutines();
}

void Scheduler::compactCalls() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].cancelled) continue;
        if (kept != i) {
            calls_[kept] = std::move(calls_[i]);
            callDue_[kept] = callDue_[i];
        }
        ++kept;
    }
    calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(kept), calls_.end());
    callDue_.resize(kept);
}

void Scheduler::compactRoutines() {
    // Moving a routine onto a stopped one ends the stopped one's frame; the rest end at the erase.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        if (kept != i) {
            routines_[kept] = std::move(routines_[i]);
            wakes_[kept] = wakes_[i];
        }
        ++kept;
    }
    routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(kept), routines_.end());
    wakes_.resize(kept);
}

void Scheduler::forget(const Component& owner) {
    cancelAll(owner);
    stopAll(owner);
}

void Scheduler::dropDestroyedOwners() {
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && ownerDestroyed(*calls_[i].target)) cancelCall(i);
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (!routines_[i].stopped && ownerDestroyed(*routines_[i].owner)) stopRoutine(i);
    compactIfEnded();
}

}  // namespace engine
