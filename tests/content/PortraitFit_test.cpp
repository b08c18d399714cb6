#include "content/PortraitFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

namespace {

using holdfast::PortraitFit;

// The half width of the view at unit distance: what keeps the lanes in sight.
float halfWidth(float fieldOfView, float aspect) {
    return std::tan(glm::radians(fieldOfView) * 0.5f) * aspect;
}

struct Screen {
    float aspect;
    bool widened;
};

class PortraitFitTest : public ::testing::TestWithParam<Screen> {};

TEST_P(PortraitFitTest, ANarrowerScreenSeesAsWideAsTheDesignAndAWiderOneKeepsTheDesignView) {
    constexpr float designView = 48.0f;
    constexpr float designAspect = 9.0f / 16.0f;
    const float view = PortraitFit::fieldOfViewFor(designView, designAspect, GetParam().aspect);
    if (GetParam().widened) {
        EXPECT_GT(view, designView);
        EXPECT_NEAR(halfWidth(view, GetParam().aspect), halfWidth(designView, designAspect), 1e-4f);
    } else {
        EXPECT_EQ(view, designView);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PortraitFitTest,
                         ::testing::Values(Screen{9.0f / 16.0f, false}, Screen{9.0f / 19.5f, true},
                                           Screen{9.0f / 21.0f, true}, Screen{3.0f / 4.0f, false},
                                           Screen{16.0f / 9.0f, false}));

TEST(PortraitFit, AnEmptyScreenKeepsTheDesignView) {
    EXPECT_EQ(PortraitFit::fieldOfViewFor(48.0f, 0.5625f, 0.0f), 48.0f);
}

}  // namespace
