/*
 * Checks the text the game shows for numbers, character by character. Floats keep seven
 * significant digits and doubles fifteen, both turning to exponent form for large and small
 * values. On top of these come half-to-even rounding and the labels for coins, resources, times
 * and stock, which add a smaller unit letter through a size tag. The rows cluster around the
 * limits where one form gives way to the next.
 */
#include "base/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace holdfast {
namespace {

struct SingleCase {
    float value;
    const char* expected;
};

class SingleFormat : public testing::TestWithParam<SingleCase> {};

TEST_P(SingleFormat, KeepsSevenSignificantDigits) {
    EXPECT_EQ(formatSingle(GetParam().value), GetParam().expected);
}

// Rounding is to seven digits: 12345678 becomes 1.234568E+07. 16777217 has no float of its own and
// is stored as 16777216, hence 1.677722E+07. Negative zero prints without a sign, and the exponent
// has a sign and at least two digits.
INSTANTIATE_TEST_SUITE_P(General, SingleFormat,
                         testing::Values(SingleCase{0.1f, "0.1"}, SingleCase{1.0f / 3, "0.3333333"},
                                         SingleCase{12.345f, "12.345"}, SingleCase{-2.5f, "-2.5"},
                                         SingleCase{-0.001f, "-0.001"}, SingleCase{0.0f, "0"},
                                         SingleCase{-0.0f, "0"}, SingleCase{5.0f, "5"},
                                         SingleCase{100.0f, "100"}, SingleCase{123456.7f, "123456.7"},
                                         SingleCase{1234567.0f, "1234567"}, SingleCase{9999999.0f, "9999999"},
                                         // From 10^7 on, and below 10^-4, the exponent form takes over.
                                         SingleCase{12345678.0f, "1.234568E+07"},
                                         SingleCase{100000000.0f, "1E+08"},
                                         SingleCase{16777217.0f, "1.677722E+07"}, SingleCase{1e-4f, "0.0001"},
                                         SingleCase{1e-5f, "1E-05"}, SingleCase{-1e-5f, "-1E-05"},
                                         SingleCase{std::numeric_limits<float>::max(), "3.402823E+38"},
                                         SingleCase{std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
                                         SingleCase{std::numeric_limits<float>::infinity(), "Infinity"},
                                         SingleCase{-std::numeric_limits<float>::infinity(), "-Infinity"},
                                         SingleCase{std::numeric_limits<float>::quiet_NaN(), "NaN"}));

struct DoubleCase {
    double value;
    const char* expected;
};

class DoubleFormat : public testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleFormat, KeepsFifteenSignificantDigits) {
    EXPECT_EQ(formatDouble(GetParam().value), GetParam().expected);
}

// Fifteen digits hide the usual binary residue: 0.1 + 0.2 is 0.30000000000000004 as a double but
// prints 0.3. Here plain digits last up to 10^15, while the lower limit is 10^-4 as for floats.
INSTANTIATE_TEST_SUITE_P(
    General, DoubleFormat,
    testing::Values(
        DoubleCase{0.1, "0.1"}, DoubleCase{1.0 / 3, "0.333333333333333"},
        DoubleCase{2.0 / 3, "0.666666666666667"}, DoubleCase{0.1 + 0.2, "0.3"}, DoubleCase{12.345, "12.345"},
        DoubleCase{-4.9, "-4.9"}, DoubleCase{5.0, "5"}, DoubleCase{0.0, "0"},
        DoubleCase{1e14, "100000000000000"}, DoubleCase{123456789012345.6, "123456789012346"},
        DoubleCase{1e15, "1E+15"},
        // Rounding to 15 digits can carry into a new leading digit, and so into the exponent form.
        DoubleCase{999999999999999.9, "1E+15"}, DoubleCase{0.9999999999999999, "1"},
        DoubleCase{123456789012345678.0, "1.23456789012346E+17"}, DoubleCase{1e-4, "0.0001"},
        DoubleCase{1e-5, "1E-05"}, DoubleCase{1e300, "1E+300"}, DoubleCase{-1.5e-300, "-1.5E-300"}));

struct RoundCase {
    double value;
    double expected;
};

class HalfToEven : public testing::TestWithParam<RoundCase> {};

TEST_P(HalfToEven, Rounds) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(roundHalfToEven(c.value), c.expected);
    // -0.0 == 0.0 is true, so the value check above cannot see a lost sign; the sign bit is
    // compared separately.
    EXPECT_EQ(std::signbit(roundHalfToEven(c.value)), std::signbit(c.expected));
    EXPECT_EQ(roundHalfToEven(static_cast<float>(c.value)), static_cast<float>(c.expected));
}

// Ties go to the even neighbour, so 0.5 and 2.5 go down while 1.5 and 3.5 go up. 4503599627370497
// is 2^52 + 1, where doubles have no fraction left; adding 0.5 there would itself round up to the
// next even number, so such values must pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Halves, HalfToEven,
                         testing::Values(RoundCase{0.5, 0.0}, RoundCase{1.5, 2.0}, RoundCase{2.5, 2.0},
                                         RoundCase{3.5, 4.0}, RoundCase{100.5, 100.0},
                                         RoundCase{101.5, 102.0}, RoundCase{-0.5, -0.0},
                                         RoundCase{-1.5, -2.0}, RoundCase{-2.5, -2.0}, RoundCase{2.4999, 2.0},
                                         RoundCase{2.5001, 3.0}, RoundCase{-0.4, -0.0}, RoundCase{-2.6, -3.0},
                                         RoundCase{7.0, 7.0}, RoundCase{0.0, 0.0},
                                         RoundCase{4503599627370497.0, 4503599627370497.0}));

TEST(HalfToEven, PassesNonFiniteValuesThrough) {
    EXPECT_TRUE(std::isnan(roundHalfToEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(roundHalfToEven(-std::numeric_limits<double>::infinity()),
              -std::numeric_limits<double>::infinity());
    // 0.49999999999999994 + 0.5 is 1 in double arithmetic; a naive floor(x + 0.5) gets this wrong.
    EXPECT_EQ(roundHalfToEven(0.49999999999999994), 0.0);
}

// The money is unsigned 32-bit, so the largest label to expect is that of 4'294'967'295.
struct CoinCase {
    std::uint32_t money;
    const char* expected;
};

class CoinLabel : public testing::TestWithParam<CoinCase> {};

TEST_P(CoinLabel, Shows) {
    EXPECT_EQ(formatCoins(GetParam().money), GetParam().expected);
}

// Up to and including 100,000 the balance prints in full; above it, thousands are rounded to a
// whole number with ties to even. So 100'500 is 100.5 and shows 100, while 101'500 is 101.5 and
// shows 102. Millions follow the same rule: 102.5 shows 102.
INSTANTIATE_TEST_SUITE_P(
    Balance, CoinLabel,
    testing::Values(CoinCase{0, "0"}, CoinCase{99'999, "99999"}, CoinCase{100'000, "100000"},
                    CoinCase{100'001, "100<size=30>K"}, CoinCase{100'500, "100<size=30>K"},
                    CoinCase{101'500, "102<size=30>K"}, CoinCase{101'499, "101<size=30>K"},
                    CoinCase{2'345'678, "2346<size=30>K"}, CoinCase{100'000'000, "100000<size=30>K"},
                    // 100,000,001 has no single of its own: it becomes 100,000,000, so exactly 100 millions.
                    CoinCase{100'000'001, "100<size=30>M"}, CoinCase{102'500'000, "102<size=30>M"},
                    CoinCase{4'294'967'295, "4295<size=30>M"}));

struct ResourceCase {
    int resource;
    const char* expected;
};

class ResourceLabel : public testing::TestWithParam<ResourceCase> {};

TEST_P(ResourceLabel, Shows) {
    EXPECT_EQ(formatResources(GetParam().resource), GetParam().expected);
}

// Resources switch above 10,000 and, unlike coins, keep their decimals: 12'345 shows 12.345. The
// quotient is limited to seven significant digits, so 12'345'678 gives 12.34568 and the largest
// int gives 2147.484. Negative amounts print as they are.
INSTANTIATE_TEST_SUITE_P(
    Run, ResourceLabel,
    testing::Values(ResourceCase{0, "0"}, ResourceCase{-3, "-3"}, ResourceCase{10'000, "10000"},
                    ResourceCase{10'001, "10.001<size=30>K"}, ResourceCase{12'345, "12.345<size=30>K"},
                    ResourceCase{99'999, "99.999<size=30>K"}, ResourceCase{10'000'000, "10000<size=30>K"},
                    // 10.000001 keeps only seven significant digits.
                    ResourceCase{10'000'001, "10<size=30>M"}, ResourceCase{12'345'678, "12.34568<size=30>M"},
                    ResourceCase{2'147'483'647, "2147.484<size=30>M"}));

struct TimeCase {
    Duration left;
    const char* seconds;
    const char* booster;
    const char* event;
};

class TimeLabels : public testing::TestWithParam<TimeCase> {};

// One duration goes through three formatters. The booster and event labels differ in the case of
// the unit letter and are empty at zero or below, while the bare seconds still print 0 or a
// negative number.
TEST_P(TimeLabels, Show) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(formatBoosterTime(c.left), c.booster);
    EXPECT_EQ(formatEventTime(c.left), c.event);
    EXPECT_EQ(formatSeconds(c.left), c.seconds);
}

// Seconds use the general number format, with no fixed count of decimals: 4'900 milliseconds give
// 4.9 and five seconds give 5. A single tick is 10^-7 seconds, so it appears in exponent form.
INSTANTIATE_TEST_SUITE_P(
    Countdowns, TimeLabels,
    testing::Values(TimeCase{Duration::fromMilliseconds(4'900), "4.9", "4.9<size=20>s", "4.9<size=20>S"},
                    TimeCase{Duration::fromSeconds(5), "5", "5<size=20>s", "5<size=20>S"},
                    TimeCase{Duration::fromSeconds(10), "10", "10<size=20>s", "10<size=20>S"},
                    TimeCase{Duration::fromMilliseconds(100), "0.1", "0.1<size=20>s", "0.1<size=20>S"},
                    TimeCase{Duration(1), "1E-07", "1E-07<size=20>s", "1E-07<size=20>S"},
                    TimeCase{Duration::fromMilliseconds(1'234), "1.234", "1.234<size=20>s",
                             "1.234<size=20>S"},
                    // Run out or never started: the label is empty.
                    TimeCase{Duration::zero(), "0", "", ""},
                    TimeCase{Duration::fromMilliseconds(-4'900), "-4.9", "", ""}));

TEST(StockLabel, ShowsTimesAndTheCount) {
    EXPECT_EQ(formatStock(0),
              "\u00D7"
              "0");
    EXPECT_EQ(formatStock(1),
              "\xC3\x97"
              "1");  // the multiplication sign in UTF-8
    EXPECT_EQ(formatStock(4'294'967'295),
              "\u00D7"
              "4294967295");
}

}  // namespace
}  // namespace holdfast
