/*
 * Checks the random number generator: sequences that repeat for a seed, the bounds of Range, Next
 * and Value, and how evenly the results spread. Generators made without a seed depend on a
 * process-wide setting, so the fixture clears it before and after a test. The statistical checks
 * use fixed seeds, so chance does not change their outcome from run to run.
 */
#include "platform/system/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/scene/Fault.h"

namespace {
using namespace engine;

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::setProcessSeed(std::nullopt); }
    void TearDown() override { Random::setProcessSeed(std::nullopt); }
};

std::vector<std::uint64_t> draws(Random& random, int count = 32) {
    std::vector<std::uint64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random.NextBits());
    return out;
}

TEST_F(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    const auto first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));
}

TEST_F(RandomTest, ProcessSeedGivesEachNewGeneratorTheNextSeedOfAFixedSequence) {
    Random::setProcessSeed(7);
    Random first, second;
    // Setting the seed again starts the sequence of seeds over, so these two generators match the
    // first two in the order they are made.
    Random::setProcessSeed(7);
    Random firstAgain, secondAgain;
    EXPECT_EQ(draws(first), draws(firstAgain));
    EXPECT_EQ(draws(second), draws(secondAgain));
    EXPECT_NE(draws(first), draws(second));

    Random::setProcessSeed(8);
    Random other;
    Random::setProcessSeed(7);
    Random seven;
    EXPECT_NE(draws(other), draws(seven));
}

TEST_F(RandomTest, ClockSeededGeneratorsMadeBackToBackDiffer) {
    Random a, b;
    EXPECT_NE(draws(a), draws(b));
}

struct RangeCase {
    int min;
    int max;
    friend void PrintTo(const RangeCase& c, std::ostream* out) {
        *out << "[" << c.min << ", " << c.max << ")";
    }
};

class RandomRangeTest : public RandomTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RandomRangeTest, StaysWithinBoundsAndReachesBothEnds) {
    const auto [min, max] = GetParam();
    Random random(1234);
    // Taken in 64 bits because the difference can exceed an int: for [INT_MIN, INT_MAX) it is
    // 4294967295.
    const std::int64_t span = static_cast<std::int64_t>(max) - min;
    bool sawLowest = false, sawHighest = false;
    for (int i = 0; i < 4000; ++i) {
        const int value = random.Range(min, max);
        ASSERT_GE(value, min);
        ASSERT_LT(value, max);
        sawLowest |= value == min;
        sawHighest |= value == max - 1;
    }
    // With 16 values or fewer, 4000 draws practically cannot miss an end. In the wide ranges the
    // ends may well not come up, so they are not asked for.
    if (span <= 16) {
        EXPECT_TRUE(sawLowest && sawHighest);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomRangeTest,
                         ::testing::Values(RangeCase{0, 1}, RangeCase{-5, 5}, RangeCase{3, 19},
                                           RangeCase{INT_MAX - 2, INT_MAX}, RangeCase{INT_MIN, INT_MIN + 3},
                                           RangeCase{INT_MIN, INT_MAX}, RangeCase{-1000000, 1000000}));

TEST_F(RandomTest, EmptyAndReversedRanges) {
    Random random(5);
    // An empty range gives back its lower end, while a reversed range or a negative bound is a
    // Fault.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_THROW(random.Range(5, 4), Fault);
    EXPECT_THROW(random.Next(-1), Fault);
}

TEST_F(RandomTest, SmallBoundIsRoughlyUniform) {
    Random random(99);
    constexpr int Faces = 6, Rolls = 60000;
    std::vector<int> counts(Faces);
    for (int i = 0; i < Rolls; ++i) ++counts[random.Next(Faces)];
    double chiSquare = 0.0;
    // A face is expected 60000 / 6 = 10000 times; one rolled 10100 times adds 100 * 100 / 10000 =
    // 1 to the sum.
    for (const int count : counts) chiSquare += std::pow(count - Rolls / Faces, 2) / (Rolls / Faces);
    EXPECT_LT(chiSquare, 20.5) << "beyond the 0.1 % tail for 5 degrees of freedom";
}

TEST_F(RandomTest, LargeBoundHasNoModuloBias) {
    // With a plain remainder of 32 random bits, values below 2^30 would come up 3/4 of the time
    // for this bound instead of 2/3.
    Random random(2024);
    // The bound is 1.5 times 2^30, so a fair draw falls below 2^30 two times in three.
    constexpr int Bound = 0x60000000, Draws = 30000;
    int low = 0;
    for (int i = 0; i < Draws; ++i) low += random.Next(Bound) < 0x40000000;
    // Chance alone moves the share by about 0.003, so the tolerance leaves room for it and still
    // rejects 3/4.
    EXPECT_NEAR(static_cast<double>(low) / Draws, 2.0 / 3.0, 0.015);
}

TEST_F(RandomTest, ValueIsBetweenZeroAndOne) {
    Random random(3);
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

}  // namespace
