/*
 * Converts between calendar dates, ISO text and the packed 64-bit value that DateTime stores.
 * Civil fields are checked by isValid() and turned into ticks by ticksOf(); the way back runs
 * through civilOf(), which splits off the time of day and leaves the date to setDate(). Results
 * with a new tick count are built by fromTicks(), which clamps the ticks and packs the kind above
 * them. Sums that could leave the 64-bit range go through saturatingAdd() first, so that the clamp
 * sees a value on the correct side.
 */
#include "base/DateTime.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace holdfast {
namespace {

// Each length includes its leap days: 400 years hold 97 of them, so 400 * 365 + 97 = 146,097, a
// plain century has 24 and a plain four-year group 1.
constexpr std::int64_t DaysPer400Years = 146'097;
constexpr std::int64_t DaysPer100Years = 36'524;
constexpr std::int64_t DaysPer4Years = 1'461;
constexpr std::int64_t DaysPerYear = 365;

// Days before the first of each month in a common year; the last entry is the whole year.
constexpr std::array<int, 13> DaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

struct CivilTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

constexpr bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Accepts month 13 as the end of the year, which daysInMonth() needs for December. The leap day
// counts from March on: in 2024, March has 59 + 1 = 60 days before it, so February gets 60 - 31 =
// 29.
constexpr int daysBefore(int year, int month) {
    return DaysBeforeMonth[month - 1] + (month > 2 && isLeapYear(year) ? 1 : 0);
}

constexpr int daysInMonth(int year, int month) {
    return daysBefore(year, month + 1) - daysBefore(year, month);
}

// Counts the leap days of the completed years only. For 1970, y is 1969 and the sum is 718,685 +
// 492 - 19 + 4 = 719,162 days, which matches UnixEpochTicks.
constexpr std::int64_t daysBeforeYear(int year) {
    const std::int64_t y = year - 1;
    return y * DaysPerYear + y / 4 - y / 100 + y / 400;
}

bool isValid(const CivilTime& t) {
    // The month must be tested before daysInMonth() runs, because that call uses it as a table
    // index; the short-circuit keeps 0 or 13 away from it.
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::int64_t ticksOf(const CivilTime& t) {
    const std::int64_t days = daysBeforeYear(t.year) + daysBefore(t.year, t.month) + (t.day - 1);
    return days * Duration::TicksPerDay + t.hour * Duration::TicksPerHour +
           t.minute * Duration::TicksPerMinute + t.second * Duration::TicksPerSecond;
}

// Splits a day count since 0001-01-01 into year, month and day of the proleptic Gregorian calendar.
void setDate(std::int64_t days, CivilTime& t) {
    // Peels off ever smaller cycles. For day 146,096, the last of the first 400 years, the century
    // quotient 4 is capped to 3, leaving 36,524; 24 four-year groups leave 1,460; the year
    // quotient 4 is capped to 3, leaving 365. That is year 300 + 96 + 3 + 1 = 400, and day 365 of
    // a leap year is 31 December.
    const std::int64_t cycles400 = days / DaysPer400Years;
    days %= DaysPer400Years;
    // The last day of a 400-year (or 4-year) cycle belongs to its fourth century (or year).
    const std::int64_t centuries = std::min<std::int64_t>(days / DaysPer100Years, 3);
    days -= centuries * DaysPer100Years;
    const std::int64_t cycles4 = days / DaysPer4Years;
    days %= DaysPer4Years;
    const std::int64_t years = std::min<std::int64_t>(days / DaysPerYear, 3);
    days -= years * DaysPerYear;
    t.year = static_cast<int>(cycles400 * 400 + centuries * 100 + cycles4 * 4 + years + 1);
    t.month = 1;
    while (t.month < 12 && days >= daysBefore(t.year, t.month + 1)) ++t.month;
    t.day = static_cast<int>(days - daysBefore(t.year, t.month)) + 1;
}

CivilTime civilOf(std::int64_t ticks) {
    CivilTime t;
    setDate(ticks / Duration::TicksPerDay, t);
    const std::int64_t timeOfDay = ticks % Duration::TicksPerDay;
    t.hour = static_cast<int>(timeOfDay / Duration::TicksPerHour);
    t.minute = static_cast<int>(timeOfDay / Duration::TicksPerMinute % 60);
    t.second = static_cast<int>(timeOfDay / Duration::TicksPerSecond % 60);
    return t;
}

// Besides limiting the calendar, this keeps the top two bits clear: MaxTicks is below 2^62, where
// the kind begins.
std::int64_t clampTicks(std::int64_t ticks) {
    return std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks);
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // A sum can overflow only when both operands have the same sign, so the sign of b alone
        // tells which end was passed.
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads `count` decimal digits at `pos`; false if any of them is not a digit.
bool readNumber(const std::string& text, std::size_t pos, std::size_t count, int& value) {
    value = 0;
    // There is no bounds check here; parseIso() has made sure of at least 19 characters before it
    // asks for any field.
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!isDigit(text[i])) return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Reads ".d" to ".ddddddd" at `pos` (the whole rest of the text) as ticks.
bool readFraction(const std::string& text, std::size_t pos, std::int64_t& ticks) {
    // Needs a character at pos, or the unsigned subtraction would wrap. A lone dot gives 0 digits
    // and is refused.
    const std::size_t digits = text.size() - pos - 1;
    if (text[pos] != '.' || digits < 1 || digits > 7) return false;
    ticks = 0;
    // Always runs seven rounds, filling in zeros for absent digits, so ".25" becomes 2,500,000
    // ticks.
    for (std::size_t i = 0; i < 7; ++i) {
        const std::size_t at = pos + 1 + i;
        if (i < digits && !isDigit(text[at])) return false;
        ticks = ticks * 10 + (i < digits ? text[at] - '0' : 0);
    }
    return true;
}

}  // namespace

DateTime DateTime::fromTicks(std::int64_t ticks, Kind kind) {
    const std::uint64_t kindBits = (static_cast<std::uint64_t>(kind) & 3u) << 62;
    return DateTime(static_cast<std::uint64_t>(clampTicks(ticks)) | kindBits);
}

DateTime DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second, Kind kind) {
    const CivilTime t{year, month, day, hour, minute, second};
    if (!isValid(t)) throw std::invalid_argument("no such date or time");
    return fromTicks(ticksOf(t), kind);
}

DateTime DateTime::localFromUnix(std::int64_t unixSeconds, std::int64_t subSecondTicks, Duration utcOffset) {
    // Beyond this many seconds either way the result is clamped anyway; bounding first avoids overflow.
    constexpr std::int64_t secondsLimit = MaxTicks / Duration::TicksPerSecond + 1;
    const std::int64_t seconds = std::clamp(unixSeconds, -secondsLimit, secondsLimit);
    // With the seconds bounded, the product and the epoch together stay near 3.8 * 10^18, well
    // inside 64 bits. The offset has no such bound, so it is added with saturation below.
    const std::int64_t ticks = UnixEpochTicks + seconds * Duration::TicksPerSecond + subSecondTicks;
    return fromTicks(saturatingAdd(ticks, utcOffset.ticks()), Kind::Local);
}

bool DateTime::parseIso(const std::string& text, Kind kind, DateTime& out) {
    constexpr std::size_t wholeSecondsLength = 19;  // "YYYY-MM-DDTHH:MM:SS"
    // The longest text adds a dot and seven digits, 27 characters in all.
    if (text.size() < wholeSecondsLength || text.size() > wholeSecondsLength + 8) return false;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return false;
    CivilTime t;
    if (!readNumber(text, 0, 4, t.year) || !readNumber(text, 5, 2, t.month) ||
        !readNumber(text, 8, 2, t.day) || !readNumber(text, 11, 2, t.hour) ||
        !readNumber(text, 14, 2, t.minute) || !readNumber(text, 17, 2, t.second) || !isValid(t)) {
        return false;
    }
    std::int64_t fraction = 0;
    if (text.size() > wholeSecondsLength && !readFraction(text, wholeSecondsLength, fraction)) return false;
    // The one place that writes out, after every check has passed, so a failed parse leaves it as
    // it was.
    out = fromTicks(ticksOf(t) + fraction, kind);
    return true;
}

DateTime DateTime::operator+(Duration d) const {
    // Going past either end of the calendar stops at that end: saturation handles the 64-bit
    // overflow, then fromTicks() clamps.
    return fromTicks(saturatingAdd(ticks(), d.ticks()), kind());
}

// The padding to fixed widths lets parseIso() read the text back, without the fraction and with
// the kind supplied by the caller.
std::string DateTime::toIso() const {
    const CivilTime t = civilOf(ticks());
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

}  // namespace holdfast
