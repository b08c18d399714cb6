/*
 * Replaces the engine's log sink with one that feeds the event log, then restores it on
 * destruction; the event log must outlive this object, since the sink holds a reference.
 */
#include "app/LogRouting.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/system/EventLog.h"

namespace holdfast {

LogRouting::LogRouting(engine::EventLog& events) {
    previous_ = engine::Log::setSink([&events](std::string_view line) {
        events.emit("log", {{"text", std::string(line)}});
        if (isFault(line)) std::cerr << line << '\n';
    });
}

LogRouting::~LogRouting() {
    engine::Log::setSink(std::move(previous_));
}

bool LogRouting::isFault(std::string_view line) {
    return line.starts_with("fault in ");
}

}  // namespace holdfast
