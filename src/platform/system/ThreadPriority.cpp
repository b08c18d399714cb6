/*
 * Adds to the calling thread's niceness, leaving it alone if it cannot be read.
 */
#include "platform/system/ThreadPriority.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#endif

namespace engine {

void ThreadPriority::giveWay() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    constexpr int Lower = 10;
    constexpr int Lowest = 19;
    const auto thread = static_cast<id_t>(gettid());
    // Cleared first because -1 is also a valid niceness. 0 becomes 10; 15 becomes 19.
    errno = 0;
    const int niceness = getpriority(PRIO_PROCESS, thread);
    if (errno == 0) setpriority(PRIO_PROCESS, thread, std::min(niceness + Lower, Lowest));
#endif
}

}  // namespace engine
