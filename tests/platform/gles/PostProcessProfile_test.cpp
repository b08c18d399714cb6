/*
 * Checks the colour grading of single pixels and the volume that blends a profile by weight. A
 * table drives one grading step at a time through apply, with a few cases that fix the order of
 * steps. A further test holds the matrix, offset and vignette factor to the same results as apply,
 * so the two ways of grading cannot drift apart. The volume test then changes one volume step by
 * step, each check resting on the state left by the one before.
 */
#include "platform/render/PostProcessProfile.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <string>

#include "platform/render/PostProcessVolume.h"

namespace {
using namespace engine;

constexpr float Tolerance = 1e-4f;
// The vignette leaves this point untouched at any strength.
constexpr glm::vec2 Centre{0.5f, 0.5f};
// At full strength the vignette takes this point to black, so its factor here is 1 minus the
// strength.
constexpr glm::vec2 Corner{0.0f, 1.0f};

// Starts from the neutral profile and lets the caller change a few fields. The parameter is a
// plain function pointer, so the lambdas passed in cannot capture anything.
PostProcessProfile with(void (*change)(PostProcessProfile&)) {
    PostProcessProfile profile;
    change(profile);
    return profile;
}

struct GradeCase {
    // Used as the test's suffix, so it must be unique and free of spaces and punctuation.
    std::string name;
    PostProcessProfile profile;
    glm::vec3 input;
    glm::vec2 uv;
    glm::vec3 expected;
};

class PostProcessProfileTest : public testing::TestWithParam<GradeCase> {};

TEST_P(PostProcessProfileTest, GradesAPixel) {
    const GradeCase& c = GetParam();
    const glm::vec3 out = c.profile.apply(c.input, c.uv);
    // EXPECT rather than ASSERT, so one wrong channel does not hide the others.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.expected[i], Tolerance) << "channel " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PostProcessProfileTest,
    testing::Values(GradeCase{"NeutralAtTheCentre", {}, {0.2f, 0.5f, 0.9f}, Centre, {0.2f, 0.5f, 0.9f}},
                    GradeCase{"NeutralInTheCorner", {}, {0.2f, 0.5f, 0.9f}, Corner, {0.2f, 0.5f, 0.9f}},
                    GradeCase{"ExposureScalesAndClamps",
                              with([](auto& p) { p.exposure = 2.0f; }),
                              {0.2f, 0.3f, 0.6f},
                              Centre,
                              {0.4f, 0.6f, 1.0f}},
                    GradeCase{"NoContrastIsMidGrey",
                              with([](auto& p) { p.contrast = 0.0f; }),
                              {0.1f, 0.9f, 0.3f},
                              Centre,
                              glm::vec3(0.5f)},
                    GradeCase{"ContrastSpreadsFromMidGrey",
                              with([](auto& p) { p.contrast = 2.0f; }),
                              {0.4f, 0.6f, 0.5f},
                              Centre,
                              {0.3f, 0.7f, 0.5f}},
                    GradeCase{"NoSaturationIsLuma",
                              with([](auto& p) { p.saturation = 0.0f; }),
                              {1.0f, 0.0f, 0.0f},
                              Centre,
                              glm::vec3(0.2126f)},
                    GradeCase{"TintMultiplies",
                              with([](auto& p) {
                                  p.tint = {1.0f, 0.5f, 0.25f};
                              }),
                              glm::vec3(0.8f),
                              Centre,
                              {0.8f, 0.4f, 0.2f}},
                    GradeCase{"VignetteSparesTheCentre", with([](auto& p) { p.vignette = 1.0f; }),
                              glm::vec3(0.8f), Centre, glm::vec3(0.8f)},
                    GradeCase{"FullVignetteBlackensTheCorner", with([](auto& p) { p.vignette = 1.0f; }),
                              glm::vec3(0.8f), Corner, glm::vec3(0.0f)},
                    GradeCase{"HalfVignetteHalvesTheCorner", with([](auto& p) { p.vignette = 0.5f; }),
                              glm::vec3(0.8f), Corner, glm::vec3(0.4f)},
                    GradeCase{"TheVignetteDarkensTheClampedColour", with([](auto& p) {
                                  // 0.8 * 3 is 2.4, clamped to 1 and then halved to 0.5. Darkening
                                  // before the clamp would give 1.2 and end at 1.
                                  p.exposure = 3.0f;
                                  p.vignette = 0.5f;
                              }),
                              glm::vec3(0.8f), Corner, glm::vec3(0.5f)},
                    GradeCase{"ExposureComesBeforeContrast", with([](auto& p) {
                                  // 0.8 * 0.5 is 0.4, and contrast 2 moves it to 0.5 + 2 * (0.4 -
                                  // 0.5) = 0.3. Contrast first would give 1.1 * 0.5 = 0.55.
                                  p.exposure = 0.5f;
                                  p.contrast = 2.0f;
                              }),
                              glm::vec3(0.8f), Centre, glm::vec3(0.3f)}),
    [](const testing::TestParamInfo<GradeCase>& info) { return info.param.name; });

TEST(PostProcessProfileTest, TheAffineMapAndVignetteFactorGradeAsTheSteps) {
    PostProcessProfile profile;
    profile.exposure = 1.3f;
    profile.contrast = 1.4f;
    profile.saturation = 0.6f;
    profile.tint = {0.9f, 1.1f, 0.7f};
    profile.vignette = 0.7f;
    // The last colour leaves the range on the way: red 0.9 becomes 1.17 by exposure, then 1.438 by
    // contrast. One matrix and offset can match apply only if apply does not clamp between its
    // steps.
    for (const glm::vec3 rgb : {glm::vec3(0.1f, 0.2f, 0.3f), glm::vec3(0.5f), glm::vec3(0.9f, 0.05f, 0.4f)})
        for (const glm::vec2 uv : {Centre, Corner, glm::vec2(0.2f, 0.7f)}) {
            // The clamp must stand between the affine map and the vignette factor, as it does in
            // apply.
            const glm::vec3 mapped =
                glm::clamp(profile.colorMatrix() * rgb + profile.colorOffset(), 0.0f, 1.0f) *
                profile.vignetteFactor(uv);
            const glm::vec3 stepped = profile.apply(rgb, uv);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(mapped[i], stepped[i], Tolerance);
        }
    EXPECT_TRUE(PostProcessProfile{}.isNeutral());
    EXPECT_FALSE(profile.isNeutral());
}

TEST(PostProcessVolumeTest, WeightBlendsTowardsNeutralAndProfilesSwap) {
    PostProcessVolume volume;
    EXPECT_EQ(volume.effective(), PostProcessProfile{});

    PostProcessProfile dusk;
    dusk.exposure = 0.5f;
    dusk.tint = {1.0f, 0.6f, 0.2f};
    dusk.vignette = 0.8f;
    volume.setProfile(dusk);
    // An exact comparison: without a weight being set, the profile must come through unchanged.
    EXPECT_EQ(volume.effective(), dusk);

    // Sets the weight by name, the same value that is written directly further down.
    ASSERT_TRUE(volume.setAnimatedValue("weight", 0.5f));
    const PostProcessProfile half = volume.effective();
    // Halfway from neutral: exposure from 1 to 0.5 gives 0.75, green tint from 1 to 0.6 gives 0.8,
    // vignette from 0 to 0.8 gives 0.4.
    EXPECT_NEAR(half.exposure, 0.75f, Tolerance);
    EXPECT_NEAR(half.tint.g, 0.8f, Tolerance);
    EXPECT_NEAR(half.vignette, 0.4f, Tolerance);
    volume.weight = 0.0f;
    EXPECT_EQ(volume.effective(), PostProcessProfile{});

    // A copy shares the profile until one of them is given another.
    volume.weight = 1.0f;
    // Taken while dusk is still set, so the later change to the first volume must not reach it.
    PostProcessVolume copy(volume);
    PostProcessProfile noon;
    noon.saturation = 1.3f;
    volume.setProfile(noon);
    EXPECT_EQ(volume.effective(), noon);
    EXPECT_EQ(copy.effective(), dusk);
    // A null profile is allowed and grades as neutral, even at full weight.
    volume.setProfile(nullptr);
    EXPECT_EQ(volume.effective(), PostProcessProfile{});
}

}  // namespace
