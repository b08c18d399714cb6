/*
 * Keeps the number of the last signal caught in one atomic, which the frame loops poll; zero means
 * no request.
 */
#include "app/TerminationSignal.h"

#include <signal.h>

#include <atomic>

namespace holdfast {

namespace {
// Written by the handler alone, which may do nothing else safely.
std::atomic<int> received{0};
// A handler may interrupt any code, so the store must not need a lock.
static_assert(std::atomic<int>::is_always_lock_free);

void onSignal(int number) {
    received.store(number, std::memory_order_relaxed);
}
}  // namespace

void TerminationSignal::install() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool TerminationSignal::requested() {
    // Relaxed order is enough, as no other data is passed along with the number.
    return received.load(std::memory_order_relaxed) != 0;
}

int TerminationSignal::signal() {
    return received.load(std::memory_order_relaxed);
}

void TerminationSignal::clear() {
    received.store(0, std::memory_order_relaxed);
}

}  // namespace holdfast
