/*
 * Pins the visible width that a camera angle gives on screens of different shape, against a 9:16
 * design at 48 degrees. A table pairs each aspect with its expected outcome, and the test compares
 * half widths at unit distance instead of fixed angles. In the table, aspects from the design's up
 * to 2.4 keep the design angle, narrower ones widen it and wider ones narrow it.
 */
#include "content/PortraitFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

namespace {

using holdfast::PortraitFit;

// The half width of the view at unit distance: what keeps the lanes in sight.
float halfWidth(float fieldOfView, float aspect) {
    // The half tangent is the half height and the aspect turns it into a width: 48 degrees at 9:16
    // gives about 0.445 * 0.5625 = 0.250.
    return std::tan(glm::radians(fieldOfView) * 0.5f) * aspect;
}

enum class Fit { Design, Widened, Narrowed };

struct Screen {
    float aspect;
    Fit fit;
};

class PortraitFitTest : public ::testing::TestWithParam<Screen> {};

TEST_P(PortraitFitTest, AScreenSeesAsWideAsTheDesignWhenNarrowerAndAsTheWidestAspectWhenWider) {
    constexpr float designView = 48.0f;
    constexpr float designAspect = 9.0f / 16.0f;
    constexpr float widestAspect = 2.4f;
    const float aspect = GetParam().aspect;
    const float view = PortraitFit::fieldOfViewFor(designView, designAspect, widestAspect, aspect);
    switch (GetParam().fit) {
        case Fit::Widened:
            EXPECT_GT(view, designView);
            // At 9:19.5 the angle must grow to about 57 degrees to keep the half width of 0.250.
            EXPECT_NEAR(halfWidth(view, aspect), halfWidth(designView, designAspect), 1e-4f);
            break;
        case Fit::Narrowed:
            EXPECT_LT(view, designView);
            EXPECT_NEAR(halfWidth(view, aspect), halfWidth(designView, widestAspect), 1e-4f);
            break;
        case Fit::Design:
            // Compared exactly: an angle sent through the tangent and back could differ in its
            // last bits.
            EXPECT_EQ(view, designView);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PortraitFitTest,
                         ::testing::Values(Screen{9.0f / 16.0f, Fit::Design},
                                           Screen{9.0f / 19.5f, Fit::Widened},
                                           Screen{9.0f / 21.0f, Fit::Widened},
                                           Screen{3.0f / 4.0f, Fit::Design},
                                           Screen{16.0f / 9.0f, Fit::Design}, Screen{2.4f, Fit::Design},
                                           Screen{32.0f / 9.0f, Fit::Narrowed}, Screen{8.0f, Fit::Narrowed}));

TEST(PortraitFit, AnEmptyScreenKeepsTheDesignView) {
    // A zero aspect has no width to match, and dividing by it would give no usable angle.
    EXPECT_EQ(PortraitFit::fieldOfViewFor(48.0f, 0.5625f, 2.4f, 0.0f), 48.0f);
}

}  // namespace
