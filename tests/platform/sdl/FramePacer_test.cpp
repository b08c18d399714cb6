#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace engine;
using std::chrono::milliseconds;

struct RateCase {
    std::string name;
    int targetFrameRate;
    int vSyncCount;
    double refreshRate;
    double expected;
};

class FramePacerRateTest : public testing::TestWithParam<RateCase> {};

TEST_P(FramePacerRateTest, FollowsTheApplicationSettings) {
    const RateCase& c = GetParam();
    EXPECT_DOUBLE_EQ(FramePacer::rateFor(c.targetFrameRate, c.vSyncCount, c.refreshRate), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, FramePacerRateTest,
                         testing::Values(RateCase{"SyncedToTheDisplay", 30, 1, 144.0, 144.0},
                                         RateCase{"EverySecondBlank", -1, 2, 120.0, 60.0},
                                         RateCase{"UnknownRefreshCountsAsSixty", -1, 1, 0.0, 60.0},
                                         RateCase{"TargetWithoutSync", 30, 0, 144.0, 30.0},
                                         RateCase{"PlatformDefaultWithoutSync", -1, 0, 144.0,
                                                  FramePacer::DefaultRate}),
                         [](const testing::TestParamInfo<RateCase>& info) { return info.param.name; });

TEST(FramePacerTest, SleepsWhenAheadAndStartsAfreshWhenLate) {
    FramePacer pacer;
    pacer.setRate(100.0);  // 10 ms a frame
    const FramePacer::Clock::time_point start{};
    const auto at = [&](int ms) { return start + milliseconds(ms); };
    EXPECT_EQ(pacer.wait(at(0)), FramePacer::Clock::duration::zero());
    // The frame took 4 ms: wait for the rest of the 10.
    EXPECT_EQ(pacer.wait(at(4)), milliseconds(6));
    // Next due at 20: a frame ending at 13 waits 7.
    EXPECT_EQ(pacer.wait(at(13)), milliseconds(7));
    // A frame late by 2 ms (due 30) keeps the cadence: the next is due at 40.
    EXPECT_EQ(pacer.wait(at(32)), FramePacer::Clock::duration::zero());
    EXPECT_EQ(pacer.wait(at(35)), milliseconds(5));
    // A long stall: no rush of frames afterwards, a new cadence from now.
    EXPECT_EQ(pacer.wait(at(200)), FramePacer::Clock::duration::zero());
    EXPECT_EQ(pacer.wait(at(201)), milliseconds(9));
}

TEST(FramePacerTest, NoRateNoWaiting) {
    FramePacer pacer;
    pacer.setRate(0.0);
    EXPECT_EQ(pacer.wait(FramePacer::Clock::time_point{}), FramePacer::Clock::duration::zero());
    EXPECT_EQ(pacer.wait(FramePacer::Clock::time_point{} + milliseconds(1)),
              FramePacer::Clock::duration::zero());
}

}  // namespace
