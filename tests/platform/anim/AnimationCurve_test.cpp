/*
 * Pins down how a curve turns its keys into values, how a property string selects channel, axis
 * and default mode, and which curves, keys and clips are refused. Sampling and property names are
 * tables of cases, each run through one parameterized body. The refusals share a plain test,
 * because misuse of these classes throws Fault instead of returning an error text.
 */
#include "platform/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/Fault.h"

namespace {
using namespace engine;
using Mode = AnimationCurve::Mode;
using Channel = AnimationCurve::Channel;

struct SampleCase {
    Mode mode;
    float time;
    float expected;
};

class AnimationCurveSampleTest : public ::testing::TestWithParam<SampleCase> {};

// Keys added out of order, with a jump at t = 1 (two keys at one time: the later one wins from there on).
TEST_P(AnimationCurveSampleTest, InterpolatesOrStepsBetweenOrderedKeys) {
    const SampleCase& c = GetParam();
    AnimationCurve curve("", "fillAmount", c.mode);
    curve.addKey(2.0f, 0.0f);
    curve.addKey(0.0f, 0.0f);
    curve.addKey(1.0f, 10.0f);
    curve.addKey(1.0f, 20.0f);
    EXPECT_FLOAT_EQ(curve.sample(c.time), c.expected);
}

// Linear at 0.5 is halfway from 0 to the first key at t = 1, so 5; at 1.5 it is halfway from the
// second key's 20 down to 0, so 10. Times -1 and 3 hold the first and last value. Step keeps 20 at
// 1.9 and drops to 0 only on reaching the key at 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, AnimationCurveSampleTest,
    ::testing::Values(SampleCase{Mode::Linear, -1.0f, 0.0f}, SampleCase{Mode::Linear, 0.5f, 5.0f},
                      SampleCase{Mode::Linear, 1.0f, 20.0f}, SampleCase{Mode::Linear, 1.5f, 10.0f},
                      SampleCase{Mode::Linear, 3.0f, 0.0f}, SampleCase{Mode::Step, 0.5f, 0.0f},
                      SampleCase{Mode::Step, 1.0f, 20.0f}, SampleCase{Mode::Step, 1.9f, 20.0f},
                      SampleCase{Mode::Step, 2.0f, 0.0f}));

struct PropertyCase {
    const char* property;
    Channel channel;
    int axis;
    Mode defaultMode;
};

class AnimationCurvePropertyTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(AnimationCurvePropertyTest, NamesAChannel) {
    const PropertyCase& c = GetParam();
    const AnimationCurve curve("Panel", c.property);
    EXPECT_EQ(curve.channel(), c.channel);
    EXPECT_EQ(curve.axis(), c.axis);
    EXPECT_EQ(curve.mode(), c.defaultMode);
}

// "color.a" keeps axis 0, so its suffix is left to the component, and "positionOffset" shows that
// merely beginning with a channel's name is not enough. Of these, "active" alone defaults to Step.
INSTANTIATE_TEST_SUITE_P(Properties, AnimationCurvePropertyTest,
                         ::testing::Values(PropertyCase{"position.x", Channel::Position, 0, Mode::Linear},
                                           PropertyCase{"rotation.z", Channel::Rotation, 2, Mode::Linear},
                                           PropertyCase{"scale.y", Channel::Scale, 1, Mode::Linear},
                                           PropertyCase{"active", Channel::Active, 0, Mode::Step},
                                           PropertyCase{"color.a", Channel::ComponentValue, 0, Mode::Linear},
                                           PropertyCase{"positionOffset", Channel::ComponentValue, 0,
                                                        Mode::Linear}));

TEST(AnimationCurveTest, MalformedCurvesAndClipsAreFaults) {
    for (const char* property : {"position", "position.w", "rotation.xy", "scale.", ""})
        EXPECT_THROW(AnimationCurve("", property), Fault) << property;
    for (const char* path : {"/Panel", "Panel/", "Panel//Clock"})
        EXPECT_THROW(AnimationCurve(path, "active"), Fault) << path;
    AnimationCurve curve("", "position.x");
    EXPECT_THROW(curve.addKey(-0.1f, 0.0f), Fault);
    EXPECT_THROW(curve.addKey(0.0f, std::numeric_limits<float>::quiet_NaN()), Fault);

    AnimationClip clip("Fade", 1.0f, false);
    EXPECT_THROW(clip.addCurve(AnimationCurve("", "color.a")), Fault) << "no keys";
    // The curve accepts this key because it knows no length; the key is refused only when the
    // curve joins the one-second clip.
    curve.addKey(1.5f, 1.0f);
    EXPECT_THROW(clip.addCurve(curve), Fault) << "key after the end";
    EXPECT_THROW(clip.addEvent(1.5f, "Done"), Fault);
    EXPECT_THROW(AnimationClip("Spin", 0.0f, true), Fault) << "a loop needs a length";
}

}  // namespace
