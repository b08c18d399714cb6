/*
 * Checks a date type that packs a count of 100-nanosecond ticks since 0001-01-01 into the low 62
 * bits of a 64-bit value and a kind into the top two. Tables of civil dates are taken to ticks, to
 * ISO text and back, and a walk over 400 years covers the leap rules. Other tests fix what happens
 * at the edges: arithmetic clamps to the calendar, parsing reports failure through its result, and
 * building from civil fields throws.
 */
#include "base/DateTime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace holdfast {
namespace {

using Kind = DateTime::Kind;

// One instant in three forms. Ticks are ten millionths of a second: the last second of year 1 is
// 31,535,999 seconds after the start, so 315'359'990'000'000 ticks.
struct CivilCase {
    int year, month, day, hour, minute, second;
    std::int64_t ticks;
    const char* iso;
};

class CivilDates : public testing::TestWithParam<CivilCase> {};

// Comparing raw values at the end covers the kind as well as the ticks. The UTC date built from
// the same ticks must print the same text, so the kind leaves no mark in the ISO form.
TEST_P(CivilDates, ConvertBothWays) {
    const CivilCase& c = GetParam();
    const DateTime date =
        DateTime::fromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second, Kind::Local);
    EXPECT_EQ(date.ticks(), c.ticks);
    EXPECT_EQ(date.toIso(), c.iso);
    EXPECT_EQ(DateTime::fromTicks(c.ticks, Kind::Utc).toIso(), c.iso);
    DateTime parsed;
    ASSERT_TRUE(DateTime::parseIso(c.iso, Kind::Local, parsed));
    EXPECT_EQ(parsed.raw(), date.raw());
}

// The rows sit where calendar sums tend to slip: the first day, the day after February in 1900,
// which has no 29th, and the last day of a leap year. The final row is the last whole second,
// 9'999'999 ticks short of MaxTicks, which is the last tick of that same second.
INSTANTIATE_TEST_SUITE_P(
    Calendar, CivilDates,
    testing::Values(CivilCase{1, 1, 1, 0, 0, 0, 0, "0001-01-01T00:00:00"},
                    CivilCase{1, 12, 31, 23, 59, 59, 315'359'990'000'000, "0001-12-31T23:59:59"},
                    CivilCase{1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks, "1970-01-01T00:00:00"},
                    CivilCase{1900, 3, 1, 0, 0, 0, 599'317'056'000'000'000, "1900-03-01T00:00:00"},
                    CivilCase{2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000, "2000-01-01T00:00:00"},
                    // 2000 is a leap year (divisible by 400); the 29th follows the 28th.
                    CivilCase{2000, 2, 29, 12, 0, 0, 630'874'224'000'000'000, "2000-02-29T12:00:00"},
                    CivilCase{2000, 12, 31, 0, 0, 0, 631'138'176'000'000'000, "2000-12-31T00:00:00"},
                    CivilCase{2024, 3, 1, 8, 30, 15, 638'448'786'150'000'000, "2024-03-01T08:30:15"},
                    CivilCase{9999, 12, 31, 23, 59, 59, DateTime::MaxTicks - 9'999'999,
                              "9999-12-31T23:59:59"}));

TEST(DateTime, EveryDayOfFourCenturiesRoundTrips) {
    // Walks one whole leap cycle day by day, so every century and leap rule is crossed.
    const DateTime start = DateTime::fromCivil(1600, 1, 1, 0, 0, 0, Kind::Unspecified);
    // 400 years hold 400 * 365 + 97 leap days = 146'097 days, so the walk from 1600 ends exactly
    // on 2000-01-01, as checked after the loop.
    for (int day = 0; day < 146'097; ++day) {
        const DateTime date = start + Duration(day * Duration::TicksPerDay);
        DateTime parsed;
        // ASSERT stops at the first bad date; EXPECT could print a failure for thousands of days.
        ASSERT_TRUE(DateTime::parseIso(date.toIso(), Kind::Unspecified, parsed)) << date.toIso();
        ASSERT_EQ(parsed.ticks(), date.ticks()) << date.toIso();
    }
    EXPECT_EQ((start + Duration(146'097 * Duration::TicksPerDay)).toIso(), "2000-01-01T00:00:00");
}

// The raw value is the stored form, so the bit layout must stay fixed: kind 0 to 3 in bits 62 and
// 63, ticks below. Reading a raw value and writing it back must give the same bits for all four
// kinds.
TEST(DateTime, RawValueKeepsTicksAndKindBits) {
    const std::uint64_t ticks = 638'448'786'150'000'000;
    struct Case {
        std::uint64_t kindBits;
        Kind kind;
    };
    for (const Case c : {Case{0, Kind::Unspecified}, Case{1, Kind::Utc}, Case{2, Kind::Local},
                         Case{3, Kind::LocalRepeatedHour}}) {
        const std::uint64_t raw = (c.kindBits << 62) | ticks;
        const DateTime date = DateTime::fromRaw(raw);
        EXPECT_EQ(date.raw(), raw);
        EXPECT_EQ(date.kind(), c.kind);
        EXPECT_EQ(date.ticks(), static_cast<std::int64_t>(ticks));
        EXPECT_EQ(DateTime::fromTicks(static_cast<std::int64_t>(ticks), c.kind).raw(), raw);
    }
    EXPECT_EQ(DateTime::fromCivil(2000, 1, 1, 0, 0, 0, Kind::Local).raw(),
              (std::uint64_t{2} << 62) | 630'822'816'000'000'000ull);
}

// Year 9999 at 23:00 plus two hours stops at MaxTicks, and 01:00 on the first day minus two hours
// stops at 0. The INT64_MAX and INT64_MIN rows would overflow a plain 64-bit sum, so the clamp has
// to come before or instead of that addition. The last row stays in range: 60 + 30 minutes is 90
// minutes of ticks.
TEST(DateTime, ArithmeticKeepsKindAndClampsToTheCalendar) {
    const DateTime late = DateTime::fromCivil(9999, 12, 31, 23, 0, 0, Kind::Local);
    const DateTime early = DateTime::fromCivil(1, 1, 1, 1, 0, 0, Kind::Utc);
    struct Case {
        DateTime from;
        Duration by;
        std::int64_t ticks;
    };
    const Case cases[] = {
        {late, Duration::fromHours(2), DateTime::MaxTicks},
        {late, Duration(INT64_MAX), DateTime::MaxTicks},
        {early, Duration::fromHours(-2), 0},
        {early, Duration(INT64_MIN), 0},
        {early, Duration::fromMinutes(30), Duration::fromMinutes(90).ticks()},
    };
    for (const Case& c : cases) {
        const DateTime moved = c.from + c.by;
        EXPECT_EQ(moved.ticks(), c.ticks);
        EXPECT_EQ(moved.kind(), c.from.kind());
    }
    EXPECT_EQ((late - Duration::fromHours(1)).toIso(), "9999-12-31T22:00:00");
    EXPECT_EQ(late - early, Duration(late.ticks() - early.ticks()));
    EXPECT_EQ(DateTime::fromTicks(-5, Kind::Utc).ticks(), 0);
    EXPECT_EQ(DateTime::fromTicks(DateTime::MaxTicks + 1, Kind::Utc).ticks(), DateTime::MaxTicks);
}

// Equality and order look at ticks alone, so dates that compare equal can still differ in their
// raw values. Code that must tell kinds apart has to compare raw values or kinds.
TEST(DateTime, OrderingIgnoresKind) {
    const DateTime utc = DateTime::fromCivil(2020, 5, 1, 10, 0, 0, Kind::Utc);
    const DateTime local = DateTime::fromCivil(2020, 5, 1, 10, 0, 0, Kind::Local);
    EXPECT_TRUE(utc == local);
    EXPECT_NE(utc.raw(), local.raw());
    EXPECT_TRUE(utc < local + Duration(1));
}

// The arguments are Unix seconds, extra ticks within the second, and the zone offset. 12:00 UTC
// plus two hours gives 14:00, and the 5'000'000 ticks are half a second that the ISO text leaves
// out. Extreme second counts must clamp, since turning INT64_MAX seconds into ticks does not fit
// 64 bits.
TEST(DateTime, LocalFromUnixAppliesTheZoneOffset) {
    const DateTime noonInParisSummer =
        DateTime::localFromUnix(1'719'230'400, 5'000'000, Duration::fromHours(2));  // 2024-06-24 12:00 UTC
    EXPECT_EQ(noonInParisSummer.toIso(), "2024-06-24T14:00:00");
    EXPECT_EQ(noonInParisSummer.ticks() % Duration::TicksPerSecond, 5'000'000);
    EXPECT_EQ(noonInParisSummer.kind(), Kind::Local);
    EXPECT_EQ(DateTime::localFromUnix(0, 0, Duration::fromHours(-5)).toIso(), "1969-12-31T19:00:00");
    EXPECT_EQ(DateTime::localFromUnix(INT64_MAX, 0, Duration::fromHours(14)).ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::localFromUnix(INT64_MIN, 0, Duration::fromHours(-12)).ticks(), 0);
}

// One to seven fraction digits are read as if padded with zeros to seven: .5 is 5'000'000 ticks,
// .123 is 1'230'000 and .0000001 is a single tick. Printing drops the fraction again.
TEST(DateTime, ParsesFractionsOfASecond) {
    struct Case {
        const char* text;
        std::int64_t fraction;
    };
    for (const Case c : {Case{"2024-03-01T08:30:15.5", 5'000'000}, Case{"2024-03-01T08:30:15.123", 1'230'000},
                         Case{"2024-03-01T08:30:15.0000001", 1}}) {
        DateTime parsed;
        ASSERT_TRUE(DateTime::parseIso(c.text, Kind::Local, parsed)) << c.text;
        EXPECT_EQ(parsed.ticks(), 638'448'786'150'000'000 + c.fraction) << c.text;
        EXPECT_EQ(parsed.toIso(), "2024-03-01T08:30:15");
    }
}

// The parameter is a std::string, not a char pointer, because one case carries a NUL character
// that a pointer would cut off.
class RejectedIso : public testing::TestWithParam<std::string> {};

// The output starts as 42 ticks in UTC while the parse asks for Local, so even a stray write of
// the kind alone would change the raw value and fail.
TEST_P(RejectedIso, LeavesTheOutputAlone) {
    const DateTime before = DateTime::fromTicks(42, Kind::Utc);
    DateTime out = before;
    EXPECT_FALSE(DateTime::parseIso(GetParam(), Kind::Local, out));
    EXPECT_EQ(out.raw(), before.raw());
}

// Near misses of the accepted shape: missing parts, other separators, short fields, a zone suffix,
// and eight fraction digits, one more than a tick can hold. The last string is 19 valid characters
// plus a NUL, with its length given so that the NUL is kept.
INSTANTIATE_TEST_SUITE_P(Malformed, RejectedIso,
                         testing::Values("", "2024-03-01", "2024-03-01 08:30:15", "2024-03-01T08:30",
                                         "2024/03/01T08:30:15", "24-03-01T08:30:15", "2024-3-01T08:30:15",
                                         "2024-03-01T08:30:15Z", "2024-03-01T08:30:15.",
                                         "2024-03-01T08:30:15.12345678", "2024-03-01T08:30:15.1a",
                                         "2024-03-01T08:30:15,5", "+024-03-01T08:30:15",
                                         "2024-03-01T08:30:1x", std::string("2024-03-01T08:30:15\0", 20)));

// These have the right shape but name no real moment. 1900 is divisible by 100 and not by 400, so
// it has no February 29th; hour 24 and second 60 are refused as well.
INSTANTIATE_TEST_SUITE_P(NoSuchDate, RejectedIso,
                         testing::Values("0000-01-01T00:00:00", "2024-00-10T00:00:00", "2024-13-01T00:00:00",
                                         "2024-04-31T00:00:00", "1900-02-29T00:00:00", "2023-02-29T00:00:00",
                                         "2024-01-00T00:00:00", "2024-01-01T24:00:00", "2024-01-01T23:60:00",
                                         "2024-01-01T23:59:60"));

// Bad civil fields throw, unlike bad text, so callers must check fields from outside first or
// catch the exception.
TEST(DateTime, CivilRejectsDatesThatDoNotExist) {
    EXPECT_THROW(DateTime::fromCivil(2023, 2, 29, 0, 0, 0, Kind::Local), std::invalid_argument);
    EXPECT_THROW(DateTime::fromCivil(10000, 1, 1, 0, 0, 0, Kind::Local), std::invalid_argument);
    EXPECT_THROW(DateTime::fromCivil(2024, 1, 1, -1, 0, 0, Kind::Local), std::invalid_argument);
    EXPECT_NO_THROW(DateTime::fromCivil(2024, 2, 29, 0, 0, 0, Kind::Local));
}

TEST(DateTime, ToIsoOfAnOutOfRangeRawValueDoesNotCrash) {
    // A damaged profile can hold any 62-bit tick count.
    const DateTime odd = DateTime::fromRaw(DateTime::TicksMask);
    EXPECT_EQ(odd.toIso().size(), 20u);  // a five-digit year
    EXPECT_EQ((odd + Duration(0)).ticks(), DateTime::MaxTicks);
}

}  // namespace
}  // namespace holdfast
