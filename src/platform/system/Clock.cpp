/*
 * Computes the time as a base plus a movable offset; the base is the system's local time, or a
 * start instant plus the game seconds elapsed.
 */
#include "platform/system/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

using holdfast::DateTime;
using holdfast::Duration;

namespace {
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
}  // namespace

Clock::Clock() = default;

Clock::Clock(DateTime start, std::function<double()> gameTime)
    : virtual_(true), start_(start), gameTime_(std::move(gameTime)) {}

DateTime Clock::now() const {
    if (!virtual_) return systemNow() + offset_;
    // The cast drops any fraction of a tick.
    const auto elapsed = static_cast<std::int64_t>(gameTime_() * Duration::TicksPerSecond);
    return start_ + Duration(elapsed) + offset_;
}

void Clock::set(DateTime instant) {
    // now() - offset_ is the bare base, so an earlier shift is replaced, not added to: with base
    // 10:00 and offset +2 h, setting 15:00 makes the offset +5 h.
    offset_ = instant - (now() - offset_);
}

DateTime Clock::systemNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff counts seconds east of UTC, daylight saving included: 7200 for UTC+2.
    const std::int64_t offsetTicks = static_cast<std::int64_t>(local.tm_gmtoff) * Duration::TicksPerSecond;
    return DateTime::fromTicks(UnixEpochTicks + ticks.count() + offsetTicks, DateTime::Kind::Local);
}

}  // namespace engine
