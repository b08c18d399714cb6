#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

#include "platform/scene/BlockPool.h"

namespace engine {

// What a suspended routine waits for.
struct Wait {
    enum class Kind { NextFrame, Seconds };
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
};

// A timed routine: a C++20 coroutine that runs at once up to its first wait and is resumed by the
// scheduler. It owns its frame; destroying the routine ends it wherever it stands.
class Routine {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr fault;

        // Frames live in the block pool, beside the components that own them (BlockPool).
        static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            BlockPool::release(frame, size);
        }

        Routine get_return_object() { return Routine(handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { fault = std::current_exception(); }
    };
    using handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Runs to the next wait or the end; rethrows a fault raised inside the routine. The routine may
    // be moved while it runs (its scheduler's list grows): after the resume only the frame is
    // touched, never this object.
    void resume() {
        if (done()) return;
        handle frame = handle_;  // the browser's C++ library has no const resume
        frame.resume();
        if (frame.promise().fault) rethrowFault(frame);
    }
    bool done() const { return !handle_ || handle_.done(); }
    const Wait& wait() const { return handle_.promise().wait; }

private:
    explicit Routine(handle h) : handle_(h) {}
    [[noreturn]] static void rethrowFault(handle frame);
    handle handle_;
};

// co_await WaitForSeconds{s}: resume in the first frame whose game time is at least now + s.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle h) const noexcept {
        h.promise().wait = {Wait::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle h) const noexcept { h.promise().wait = {Wait::Kind::NextFrame, 0.0f}; }
    void await_resume() const noexcept {}
};

}  // namespace engine
