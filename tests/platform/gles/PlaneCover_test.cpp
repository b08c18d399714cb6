#include "platform/gles/PlaneCover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {
using engine::PlaneCover;
using Box = PlaneCover::Box;

// The eye at the origin looks down -z with a quarter turn of view, onto a 256 × 256 screen: at
// z = -5 the view reaches from -5 to 5 both ways.
constexpr float Screen = 256.0f;

PlaneCover::Corners quad(glm::vec2 from, glm::vec2 to, float z) {
    // Counter-clockwise as the eye sees it: its front towards the eye.
    return {glm::vec3(from.x, from.y, z), glm::vec3(to.x, from.y, z), glm::vec3(to.x, to.y, z),
            glm::vec3(from.x, to.y, z)};
}

PlaneCover::Corners turned(PlaneCover::Corners corners) {
    std::swap(corners[1], corners[3]);
    return corners;
}

PlaneCover started() {
    PlaneCover cover;
    const glm::mat4 projection = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
    cover.begin(glm::vec2(Screen), projection, glm::vec3(0.0f));
    return cover;
}

struct Drawn {
    PlaneCover::Corners corners;
    bool mirrored = false;
};

struct PlaneCoverCase {
    std::string name;
    std::vector<Drawn> before;
    // Nothing: drawn without a scissor; otherwise the boxes left to draw in.
    std::optional<std::vector<Box>> expected;
};

const PlaneCover::Corners Ground = quad({-100, -100}, {100, 100}, -10);

TEST(PlaneCover, LeavesAPlaneOutOnlyWhereQuadsInFrontOfItHideIt) {
    const std::vector<PlaneCoverCase> cases{
        {"nothingDrawnBefore", {}, std::nullopt},
        {"theWholeView", {{quad({-10, -10}, {10, 10}, -5)}}, std::vector<Box>{}},
        // The lower half, less the row its edge runs through.
        {"theLowerHalf", {{quad({-10, -10}, {10, 0}, -5)}}, std::vector<Box>{{0, 120, 256, 136}}},
        // A band down the middle: the sides are left, widened to whole steps of 16 pixels.
        {"aBandDownTheMiddle",
         {{quad({-2, -10}, {2, 10}, -5)}},
         std::vector<Box>{{0, 0, 80, 256}, {176, 0, 80, 256}}},
        // Rows the edge between them runs through are covered by the two together.
        {"twoHalvesOneAboveTheOther",
         {{quad({-10, -10}, {10, 0.1f}, -5)}, {quad({-10, 0.1f}, {10, 10}, -5)}},
         std::vector<Box>{}},
        {"twoHalvesMeetingInTheMiddle",
         {{quad({-10, -10}, {0, 10}, -5)}, {quad({0, -10}, {10, 10}, -5)}},
         std::vector<Box>{{112, 0, 32, 256}}},
        {"beyondThePlane", {{quad({-100, -100}, {100, 100}, -20)}}, std::nullopt},
        {"crossingThePlane",
         {{{glm::vec3(-10, -10, -5), glm::vec3(10, -10, -5), glm::vec3(10, 10, -15),
            glm::vec3(-10, 10, -15)}}},
         std::nullopt},
        {"turnedAway", {{turned(quad({-10, -10}, {10, 10}, -5))}}, std::nullopt},
        {"turnedAwayButMirrored", {{turned(quad({-10, -10}, {10, 10}, -5)), true}}, std::vector<Box>{}},
        {"cutByTheNearPlane", {{quad({-10, -10}, {10, 10}, -0.05f)}}, std::nullopt},
    };
    for (const PlaneCoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneCover cover = started();
        for (const Drawn& drawn : c.before) cover.add(drawn.corners, drawn.mirrored);
        const auto trim = cover.trimFor(Ground);
        ASSERT_EQ(trim.has_value(), c.expected.has_value());
        if (trim) {
            EXPECT_EQ(trim->boxes, *c.expected);
        }
    }
}

TEST(PlaneCover, ManyOpenPiecesBecomeFewBoxes) {
    // Under a cover of the upper half, a staircase of covered steps, each a row or two high and wider
    // than the one below.
    PlaneCover cover = started();
    cover.add(quad({-10, 0}, {10, 10}, -5), false);
    for (int step = 0; step < 10; ++step) {
        const float y = -5.0f + step * 0.5f;
        cover.add(quad({-10, y}, {-5.0f + step * 1.0f, y + 0.5f}, -5), false);
    }
    const auto trim = cover.trimFor(Ground);
    ASSERT_TRUE(trim.has_value());
    const std::vector<Box>* boxes = &trim->boxes;
    EXPECT_LE(boxes->size(), static_cast<std::size_t>(PlaneCover::MostBoxes));
    const auto inABox = [&](int x, int y) {
        return std::any_of(boxes->begin(), boxes->end(), [&](const Box& box) {
            return box.x <= x && x < box.x + box.width && box.y <= y && y < box.y + box.height;
        });
    };
    // Whatever the boxes, what the steps leave open is in one of them, and the upper half in none.
    EXPECT_TRUE(inABox(250, 2));
    EXPECT_TRUE(inABox(250, 100));
    EXPECT_FALSE(inABox(10, 200));
}

TEST(PlaneCover, AFloorReachingRightUpToTheEyeIsCutWithinTheScreen) {
    // A floor under the eye from far ahead to a hair in front of it, under a wall hiding its far part.
    PlaneCover cover = started();
    cover.add(quad({-10, -0.9f}, {10, 10}, -1.5f), false);
    const PlaneCover::Corners floor{glm::vec3(-100, -1, -1e-9f), glm::vec3(100, -1, -1e-9f),
                                    glm::vec3(100, -1, -90), glm::vec3(-100, -1, -90)};
    const auto trim = cover.trimFor(floor);
    ASSERT_TRUE(trim.has_value());
    EXPECT_GT(trim->spared, 0);
    for (const Box& box : trim->boxes) {
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.width, 256);
        EXPECT_LE(box.y + box.height, 256);
    }
}

}  // namespace
