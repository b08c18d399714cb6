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

void Routine::resume() {
    if (done()) return;
    // The routine may be moved while it runs (its scheduler's list grows): from here on only the
    // frame is touched, never this object.
    const handle frame = handle_;
    frame.resume();
    if (frame.promise().fault) std::rethrow_exception(std::exchange(frame.promise().fault, nullptr));
}

}  // namespace engine
