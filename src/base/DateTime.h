#pragma once

#include <cstdint>
#include <string>

#include "base/Duration.h"

namespace holdfast {

// A calendar instant: ticks since 0001-01-01 in the low 62 bits, the kind in the top 2
// (0 unspecified, 1 UTC, 2 local, 3 local inside the hour repeated when daylight-saving time ends).
// Stored in the profile as its raw 64-bit value.
class DateTime {
public:
    enum class Kind : std::uint64_t { Unspecified = 0, Utc = 1, Local = 2, LocalRepeatedHour = 3 };

    static constexpr std::uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

    constexpr DateTime() = default;
    static constexpr DateTime fromRaw(std::uint64_t raw) { return DateTime(raw); }
    // Ticks outside [0, MaxTicks] are clamped into the calendar's range.
    static DateTime fromTicks(std::int64_t ticks, Kind kind);
    // Civil date and time, for tests and the automation clock; throws std::invalid_argument on a
    // date or time that does not exist (month 13, 30 February, hour 24, year 0 or 10000 ...).
    static DateTime fromCivil(int year, int month, int day, int hour, int minute, int second, Kind kind);
    // Local time from a host clock reading: seconds since 1970-01-01 UTC, the sub-second ticks
    // (0 to TicksPerSecond - 1) and the zone's offset from UTC. Clamped like fromTicks.
    static DateTime localFromUnix(std::int64_t unixSeconds, std::int64_t subSecondTicks, Duration utcOffset);
    // Parses "YYYY-MM-DDTHH:MM:SS" (optionally with "." and 1 to 7 fraction digits); false on
    // anything else, including dates that do not exist. `out` is left alone on failure.
    static bool parseIso(const std::string& text, Kind kind, DateTime& out);

    constexpr std::uint64_t raw() const { return raw_; }
    constexpr std::int64_t ticks() const { return static_cast<std::int64_t>(raw_ & TicksMask); }
    constexpr Kind kind() const { return static_cast<Kind>(raw_ >> 62); }

    // Adding a duration keeps the kind; the result is clamped to the representable range.
    DateTime operator+(Duration d) const;
    DateTime operator-(Duration d) const { return *this + (-d); }
    // Difference of the tick counts, whatever the kinds.
    Duration operator-(DateTime other) const { return Duration(ticks() - other.ticks()); }
    // Ordering compares the tick counts only, as calendar instants of the same clock.
    bool operator<(DateTime o) const { return ticks() < o.ticks(); }
    bool operator>(DateTime o) const { return ticks() > o.ticks(); }
    bool operator<=(DateTime o) const { return ticks() <= o.ticks(); }
    bool operator>=(DateTime o) const { return ticks() >= o.ticks(); }
    bool operator==(DateTime o) const { return ticks() == o.ticks(); }

    // "YYYY-MM-DDTHH:MM:SS"; the sub-second part is dropped.
    std::string toIso() const;

private:
    constexpr explicit DateTime(std::uint64_t raw) : raw_(raw) {}
    std::uint64_t raw_ = 0;
};

}  // namespace holdfast
