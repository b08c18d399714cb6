/*
 * Fixes the pattern language for printing durations. A run of one letter is a field whose length
 * sets its width, other text must be escaped or quoted, and a percent sign introduces a single
 * field letter. Three tables of patterns share one test that compares exact text, and a fourth
 * lists patterns that must throw.
 */
#include "base/DurationFormat.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace holdfast {
namespace {

// The parts are simply added, with no range check, so hms(50, 0, 0) is two days and two hours and
// fields can carry over.
constexpr Duration hms(std::int64_t h, std::int64_t m, std::int64_t s) {
    return Duration::fromHours(h) + Duration::fromMinutes(m) + Duration::fromSeconds(s);
}

struct FormatCase {
    Duration duration;
    const char* pattern;
    const char* expected;
};

class DurationPatterns : public testing::TestWithParam<FormatCase> {};

TEST_P(DurationPatterns, Format) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatDuration(c.duration, c.pattern), c.expected);
}

// The free-coins countdown: hours and minutes above an hour, minutes alone below.
INSTANTIATE_TEST_SUITE_P(
    FreeCoinsCountdown, DurationPatterns,
    testing::Values(FormatCase{hms(1, 5, 40), "h\\hmm", "1h05"}, FormatCase{hms(1, 59, 59), "h\\hmm", "1h59"},
                    FormatCase{hms(2, 0, 0), "h\\hmm", "2h00"}, FormatCase{hms(0, 59, 59), "mm\\m", "59m"},
                    FormatCase{hms(0, 0, 40), "mm\\m", "00m"}, FormatCase{hms(0, 5, 0), "mm\\m", "05m"},
                    // Days are not part of the hours component.
                    FormatCase{hms(26, 3, 0), "h\\hmm", "2h03"},
                    // A countdown that has passed shows its magnitude.
                    FormatCase{-hms(1, 5, 40), "h\\hmm", "1h05"}));

// 1'234'567 ticks are 0.1234567 seconds; fff cuts this to 123 without rounding. Capital F drops
// trailing zeros, so half a second gives 5 and zero gives nothing. INT64_MIN has no positive
// 64-bit counterpart, yet its magnitude must still print, here as 10675199 whole days.
INSTANTIATE_TEST_SUITE_P(
    Fields, DurationPatterns,
    testing::Values(FormatCase{hms(1, 5, 7), "hh\\:mm\\:ss", "01:05:07"},
                    FormatCase{hms(13, 5, 7), "h", "13"}, FormatCase{hms(0, 5, 7), "m\\ s", "5 7"},
                    FormatCase{hms(50, 0, 0), "d", "2"}, FormatCase{hms(50, 0, 0), "ddd", "002"},
                    FormatCase{Duration(1'234'567), "fff", "123"},
                    FormatCase{Duration(1'234'567), "fffffff", "1234567"},
                    FormatCase{Duration(5'000'000), "FFF", "5"}, FormatCase{Duration(0), "FFF", ""},
                    FormatCase{Duration(INT64_MIN), "dddddddd", "10675199"},
                    FormatCase{Duration(0), "", ""}));

// C++ escaping doubles the backslashes: "\\\\h" is the pattern \\h, a literal backslash followed
// by the hour. In "%m\\m" the first m is the minute field and the second, escaped, is plain text,
// giving 5m.
INSTANTIATE_TEST_SUITE_P(Literals, DurationPatterns,
                         testing::Values(FormatCase{hms(1, 5, 0), "h'h'mm", "1h05"},
                                         FormatCase{hms(1, 5, 0), "h\"h \"mm", "1h 05"},
                                         FormatCase{hms(1, 5, 0), "'h:m'", "h:m"},
                                         FormatCase{hms(1, 5, 0), "\\\\h", "\\1"},
                                         FormatCase{hms(1, 5, 0), "%h", "1"},
                                         FormatCase{hms(1, 5, 0), "%m\\m", "5m"}));

class RejectedPatterns : public testing::TestWithParam<const char*> {};

TEST_P(RejectedPatterns, Throw) {
    EXPECT_THROW(formatDuration(hms(1, 5, 40), GetParam()), std::invalid_argument);
}

// The first six patterns are one letter over the longest field: two for h, m and s, eight for d,
// seven for f and F. The others hold a bare colon or space, an unknown letter, a dangling
// backslash, an open quote, or a percent sign not followed by a field letter.
INSTANTIATE_TEST_SUITE_P(Errors, RejectedPatterns,
                         testing::Values("hhh", "mmm", "sss", "ddddddddd", "ffffffff", "FFFFFFFF", "h:mm",
                                         "h mm", "hhm x", "H", "M", "t", "h\\", "'open", "mm\"m", "%", "%%h",
                                         "%x"));

}  // namespace
}  // namespace holdfast
