/*
 * Wraps a signed 64-bit tick count so that spans of time can be built from units, added, compared
 * and split up again. The factories multiply into ticks, and the accessors divide back out, either
 * as a fractional total or as a component that wraps at the next larger unit. Everything is
 * constexpr and works on the one stored count.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace holdfast {

// A signed span of time counted in 100-nanosecond ticks, the unit every stored time uses.
class Duration {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    // Each constant builds on the 64-bit one before it, so products with an int are computed in 64
    // bits too.
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr Duration() = default;
    // Explicit, so a bare number cannot pass for a duration without its unit being considered.
    constexpr explicit Duration(std::int64_t ticks) : ticks_(ticks) {}

    static constexpr Duration zero() { return Duration(0); }
    static constexpr Duration fromTicks(std::int64_t ticks) { return Duration(ticks); }
    static constexpr Duration fromMilliseconds(std::int64_t ms) { return Duration(ms * TicksPerMillisecond); }
    static constexpr Duration fromSeconds(std::int64_t s) { return Duration(s * TicksPerSecond); }
    static constexpr Duration fromMinutes(std::int64_t m) { return Duration(m * TicksPerMinute); }
    static constexpr Duration fromHours(std::int64_t h) { return Duration(h * TicksPerHour); }

    constexpr std::int64_t ticks() const { return ticks_; }
    // Converting before dividing keeps the fraction: 15,000,000 ticks give 1.5.
    constexpr double totalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double totalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }
    constexpr double totalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }

    // Whole components, truncated toward zero like the on-screen countdowns expect.
    constexpr std::int64_t hours() const { return ticks_ / TicksPerHour % 24; }
    // Wraps at the hour, so 90 minutes read as 1 hour and 30 minutes. Negative spans give negative
    // components: -90 seconds are -1 minute and -30 seconds.
    constexpr std::int64_t minutes() const { return ticks_ / TicksPerMinute % 60; }
    constexpr std::int64_t seconds() const { return ticks_ / TicksPerSecond % 60; }
    // Unlike seconds(), this does not wrap: 90 seconds give 90 here and 30 there.
    constexpr std::int64_t wholeSeconds() const { return ticks_ / TicksPerSecond; }

    constexpr Duration operator+(Duration o) const { return Duration(ticks_ + o.ticks_); }
    constexpr Duration operator-(Duration o) const { return Duration(ticks_ - o.ticks_); }
    constexpr Duration operator-() const { return Duration(-ticks_); }
    constexpr Duration& operator+=(Duration o) {
        ticks_ += o.ticks_;
        return *this;
    }
    constexpr Duration& operator-=(Duration o) {
        ticks_ -= o.ticks_;
        return *this;
    }
    // The defaulted comparison also supplies equality, and both look at the tick count alone.
    constexpr auto operator<=>(const Duration&) const = default;

private:
    std::int64_t ticks_ = 0;
};

}  // namespace holdfast
