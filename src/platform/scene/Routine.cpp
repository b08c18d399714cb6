/*
 * Ends a coroutine frame once as ownership moves between routines, and hands a fault stored in the
 * frame to whoever resumed it.
 */
#include "platform/scene/Routine.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::rethrowFault(handle frame) {
    std::rethrow_exception(std::exchange(frame.promise().fault, nullptr));
}

}  // namespace engine
