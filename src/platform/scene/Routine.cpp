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
    handle_.resume();
    if (auto fault = std::exchange(handle_.promise().fault, nullptr)) std::rethrow_exception(fault);
}

}  // namespace engine
