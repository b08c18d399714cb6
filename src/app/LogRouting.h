#pragma once

#include <string_view>

#include "platform/system/Log.h"

namespace engine {
class EventLog;
}

namespace holdfast {

// While it lives, debug lines go into the event log as "log" events, and only faults (lines the
// engine writes as "fault in …") to stderr as well, so a scripted run stays quiet unless something
// broke. The previous destination comes back after.
class LogRouting {
public:
    explicit LogRouting(engine::EventLog& events);
    LogRouting(const LogRouting&) = delete;
    LogRouting& operator=(const LogRouting&) = delete;
    ~LogRouting();

    static bool isFault(std::string_view line);

private:
    engine::Log::Sink previous_;
};

}  // namespace holdfast
