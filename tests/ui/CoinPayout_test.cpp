/*
 * Checks the arithmetic that turns a run's resource units into coins: the chunk taken at each step
 * of the visible count, the total for a whole run, the capped addition to a balance and the
 * truncated number on display. The tests call static functions of CoinPayout with plain numbers,
 * so they need no scene. Tables of cases cover the band edges, and the rest deals with sums that
 * drift, saturate or are not numbers.
 */
#include "ui/CoinPayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using holdfast::CoinPayout;

constexpr std::uint32_t MaxCoins = std::numeric_limits<std::uint32_t>::max();

// The chunks the game-over count takes, in order, until the units are used up.
std::vector<int> chunksFor(int units) {
    std::vector<int> chunks;
    // An empty step ends the loop, so it relies on convertStep giving none once the units are used
    // up.
    while (const auto step = CoinPayout::convertStep(units)) {
        chunks.push_back(step->chunk);
        units -= step->chunk;
    }
    return chunks;
}

struct BandCase {
    int unitsLeft;
    int chunk;
    float coinsPerMultiplier;
    float wait;
};

class ConvertBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(ConvertBandTest, TheUnitsLeftChooseTheChunkTheCoinsAndTheWait) {
    const BandCase& c = GetParam();
    const auto step = CoinPayout::convertStep(c.unitsLeft);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->chunk, c.chunk);
    EXPECT_FLOAT_EQ(step->coinsPerMultiplier, c.coinsPerMultiplier);
    EXPECT_FLOAT_EQ(step->wait, c.wait);
}

INSTANTIATE_TEST_SUITE_P(Edges, ConvertBandTest,
                         ::testing::Values(BandCase{11'000, 10'000, 2500.0f, 0.01f},
                                           BandCase{10'999, 1'000, 250.0f, 0.02f},
                                           BandCase{1'100, 1'000, 250.0f, 0.02f},
                                           BandCase{1'099, 100, 25.0f, 0.04f},
                                           BandCase{110, 100, 25.0f, 0.04f}, BandCase{109, 10, 2.5f, 0.05f},
                                           BandCase{10, 10, 2.5f, 0.05f}, BandCase{9, 1, 0.25f, 0.06f},
                                           BandCase{1, 1, 0.25f, 0.06f}));

TEST(ConvertStepTest, NoUnitsLeftEndTheCount) {
    EXPECT_FALSE(CoinPayout::convertStep(0).has_value());
    EXPECT_FALSE(CoinPayout::convertStep(-5).has_value());
}

// One step of 10,000 leaves 2,345, two of 1,000 leave 345, three of 100 leave 45, four of 10 leave
// 5, and five of 1 finish: 1 + 2 + 3 + 4 + 5 = 15 steps.
TEST(ConvertStepTest, TwelveThousandThreeHundredFortyFiveUnitsTakeFifteenSteps) {
    const std::vector<int> expected{10'000, 1'000, 1'000, 100, 100, 100, 10, 10, 10, 10, 1, 1, 1, 1, 1};
    EXPECT_EQ(chunksFor(12'345), expected);
}

struct RunCoinsCase {
    const char* name;
    int resource;
    float multiplier;
    std::uint32_t coins;
};

class RunCoinsTest : public ::testing::TestWithParam<RunCoinsCase> {};

TEST_P(RunCoinsTest, AddsAQuarterOfTheMultiplierPerUnitAndTruncates) {
    const RunCoinsCase& c = GetParam();
    EXPECT_EQ(CoinPayout::runCoins(c.resource, c.multiplier), c.coins);
}

// Forty units at 2 earn 40 x 0.5 = 20. Negative units, a negative sum and NaN pay nothing, while a
// sum beyond the unsigned range pays MaxCoins.
INSTANTIATE_TEST_SUITE_P(Runs, RunCoinsTest,
                         ::testing::Values(RunCoinsCase{"SevenUnitsAtOne", 7, 1.0f, 1},
                                           RunCoinsCase{"NoUnits", 0, 3.0f, 0},
                                           RunCoinsCase{"NegativeUnits", -40, 1.0f, 0},
                                           RunCoinsCase{"FortyUnitsAtTwo", 40, 2.0f, 20},
                                           // Unit by unit in single precision, not the exact 30,000.
                                           RunCoinsCase{"SingleSumDrift", 100'000, 1.2f, 30'027},
                                           RunCoinsCase{"NegativeMultiplier", 10, -1.0f, 0},
                                           RunCoinsCase{"NotANumber", 10, std::nanf(""), 0},
                                           RunCoinsCase{"HugeMultiplier", 10, 3e38f, MaxCoins}),
                         [](const auto& info) { return std::string(info.param.name); });

// From 2^22 on, neighbouring floats are 0.5 apart, so adding 0.25 is a tie that rounds back to the
// even value already held.
TEST(RunCoinsTest, ASumThatNoLongerGrowsStopsAtItsLastValue) {
    // A quarter per unit stops changing a single-precision sum at 2^22.
    EXPECT_EQ(CoinPayout::runCoins(std::numeric_limits<std::int32_t>::max(), 1.0f), 4'194'304u);
}

struct AddCase {
    std::uint32_t balance;
    std::uint32_t coins;
    std::uint32_t result;
};

class AddCoinsTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddCoinsTest, AddsAndStopsAtTheMaximum) {
    EXPECT_EQ(CoinPayout::addCoins(GetParam().balance, GetParam().coins), GetParam().result);
}

// MaxCoins - 5 plus 5 just reaches the limit; plus 6 would wrap to 0 in 32 bits without the cap.
INSTANTIATE_TEST_SUITE_P(Sums, AddCoinsTest,
                         ::testing::Values(AddCase{100, 250, 350}, AddCase{MaxCoins - 5, 5, MaxCoins},
                                           AddCase{MaxCoins - 5, 6, MaxCoins},
                                           AddCase{MaxCoins, MaxCoins, MaxCoins}));

// 5e9 and NaN have no int32 value, and casting them directly would be undefined, so the expected
// results are the limit and 0.
TEST(ShownCoinsTest, TruncatesTowardZeroWithinTheSignedRange) {
    EXPECT_EQ(CoinPayout::shownCoins(1.75f), 1);
    EXPECT_EQ(CoinPayout::shownCoins(-1.75f), -1);
    EXPECT_EQ(CoinPayout::shownCoins(5e9f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(CoinPayout::shownCoins(std::nanf("")), 0);
}

}  // namespace
