/*
 * Plays a short stretch of a run with simulated touches and checks what a booster changes on
 * screen. The first fixture starts a booster, looks for its glow, timer icon and colours, then
 * lets it run out and expects the calm look back. The second measures how strong the blade's
 * after-image gets with and without the slowdown. Both stock the profile before building the scene
 * and start the run by holding the start block, then following a block.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/SceneFixture.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "playfield/Generation.h"

namespace contenttest {
namespace {

using holdfast::ThemeEnum;

// The booster ids the booster buttons spend.
constexpr int ExtractionBoost = 0;
constexpr int WeaponSlower = 2;

// One booster and the signs it should show. The flags are compared with what is seen, so a false
// one demands that the sign is absent.
struct Sight {
    const char* label;
    int booster;
    bool glowAndTint;  // the glow at the finger and the boosted pop-ups
    bool coldBlade;
    friend void PrintTo(const Sight& c, std::ostream* out) { *out << c.label; }
};

class BoosterShowTest : public SceneFixture, public ::testing::WithParamInterface<Sight> {
protected:
    // Stock has to be in the profile before the scene is built, and the run must be going before a
    // booster is started. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override {
        SceneFixture::SetUp();
        returningPlayerOn(ThemeEnum::Valley);
        holdfast::Params::profile.ExtractionBoost = 1;
        holdfast::Params::profile.WeaponSlower = 1;
        build();
        begin();
        hold(*target("start-block"), 3);
        follow("block", 0.5);
        ASSERT_TRUE(game().isRunning());
    }
    // A missing object counts as not shown. The three names looked up here are each expected to be
    // visible in one of the two rows, so a renamed object still fails there.
    bool shown(const std::string& name) const {
        const engine::SceneObject* object = scene->Find(name);
        return object != nullptr && object->activeInHierarchy();
    }
    static engine::MeshRenderer& steel() {
        engine::SceneObject* piece = shownArea().Weapon->object().Find("Blade/Steel");
        // Throws because a function returning a reference cannot use a fatal ASSERT; GoogleTest
        // reports the exception as a failure.
        if (piece == nullptr) throw std::runtime_error("the blade has no steel");
        return piece->RequireComponent<engine::MeshRenderer>();
    }
    // The first pop-up in the holder stands for the others, and the holder must not be empty.
    // Dropping alpha keeps a fade from counting as a change of colour.
    static glm::vec3 popupColour() {
        engine::SceneObject& popup = *game().resourceHolder.front();
        return glm::vec3(popup.GetComponentInChildren<engine::Image>(true)->color);
    }
};

TEST_P(BoosterShowTest, ARunningBoosterShowsWhereItActsAndGoesWhenItRunsOut) {
    const Sight& c = GetParam();
    // The calm colours are read before the booster starts and serve as the reference both while it
    // runs and after it ends.
    const glm::vec4 calmSteel = steel().color;
    const glm::vec3 calmPopup = popupColour();
    EXPECT_FALSE(shown("BoostGlow"));
    EXPECT_FALSE(shown("ExtractTimerIcon"));
    EXPECT_FALSE(shown("SlowerTimerIcon"));

    game().activateBooster(c.booster);
    follow("block", 0.5);
    EXPECT_EQ(shown("BoostGlow"), c.glowAndTint);
    EXPECT_EQ(shown("ExtractTimerIcon"), c.booster == ExtractionBoost);
    EXPECT_EQ(shown("SlowerTimerIcon"), c.booster == WeaponSlower);
    EXPECT_EQ(popupColour() != calmPopup, c.glowAndTint);
    const glm::vec4 seen = steel().color;
    // Cold means that blue over red is more than 15 percent above its calm ratio: with equal blue
    // and red at rest, the ratio must pass 1.15. A ratio does not react when the steel merely gets
    // brighter or darker.
    EXPECT_EQ(seen.b / seen.r > 1.15f * calmSteel.b / calmSteel.r, c.coldBlade) << "the steel turns cold";
    EXPECT_EQ(seen.a, calmSteel.a);

    // The booster's last moments: everything as it was once it runs out.
    game().ExtractBoost = std::min(game().ExtractBoost, holdfast::Duration::fromMilliseconds(100));
    // The minimum only shortens: a booster that is not running keeps its zero instead of being
    // given 100 milliseconds.
    game().WeaponSlow = std::min(game().WeaponSlow, holdfast::Duration::fromMilliseconds(100));
    // The 0.4 seconds outlast the 100 milliseconds left, which leaves about 0.3 seconds for the
    // signs to go. The colours must then match the calm ones exactly.
    follow("block", 0.4);
    EXPECT_FALSE(shown("BoostGlow"));
    EXPECT_FALSE(shown("ExtractTimerIcon"));
    EXPECT_FALSE(shown("SlowerTimerIcon"));
    EXPECT_EQ(popupColour(), calmPopup);
    EXPECT_EQ(steel().color, calmSteel);
}

INSTANTIATE_TEST_SUITE_P(Boosters, BoosterShowTest,
                         ::testing::Values(Sight{"extractionBoost", ExtractionBoost, true, false},
                                           Sight{"slowdown", WeaponSlower, false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

// The two brightness bands, 0.3 to 0.5 and 0.7 to 0.9, do not overlap, so a slowed swing must be
// clearly stronger than an ordinary one.
struct TrailCase {
    const char* label;
    bool slowed;
    float brightestAtLeast, brightestAtMost;  // of the first after-image over a whole swing
    friend void PrintTo(const TrailCase& c, std::ostream* out) { *out << c.label; }
};

class SlowedTrailTest : public SceneFixture, public ::testing::WithParamInterface<TrailCase> {
protected:
    // Counts the blade as near from a quarter of the screen's width outside either edge: on a
    // screen 1000 wide, from -250 to 1250. Height plays no part, and a blade without a position
    // counts as away.
    bool bladeInView() const {
        const auto blade = target("weapon");
        const glm::vec2 screen = input.screenSize();
        const float margin = 0.25f * screen.x;
        return blade && blade->x >= -margin && blade->x <= screen.x + margin;
    }
};

TEST_P(SlowedTrailTest, ASlowedSwingLeavesAStrongerTrail) {
    returningPlayerOn(ThemeEnum::Valley);
    holdfast::Params::profile.WeaponSlower = 1;
    build();
    begin();
    hold(*target("start-block"), 3);
    follow("block", 0.5);
    // The booster starts once the run is going, so both rows share the same start and differ in
    // this call alone.
    if (GetParam().slowed) game().activateBooster(WeaponSlower);
    engine::SceneObject* trail = shownArea().Weapon->object().Find("Blade/Trail1");
    ASSERT_NE(trail, nullptr);
    float brightest = 0.0f;
    bool swung = false;
    // The finger keeps to its block while the blade is away and lifts while it is near: a swing or two.
    for (double t = 0.0; t < 10.0; t += FrameSeconds) {
        if (bladeInView()) {
            swung = true;
            // Lifting the finger while the blade is near lets it swing past without ending the
            // run, which the check after the loop relies on.
            lift();
        } else {
            follow("block", FrameSeconds);
        }
        // The trail's alpha changes during a swing, so the peak over the ten seconds is kept
        // rather than a single sample.
        brightest = std::max(brightest, trail->RequireComponent<engine::MeshRenderer>().color.a);
    }
    // Without a pass of the blade the peak would say nothing about a swing, so this is checked
    // before the brightness.
    ASSERT_TRUE(swung);
    ASSERT_TRUE(game().isRunning());
    EXPECT_GE(brightest, GetParam().brightestAtLeast);
    EXPECT_LE(brightest, GetParam().brightestAtMost);
}

INSTANTIATE_TEST_SUITE_P(Swings, SlowedTrailTest,
                         ::testing::Values(TrailCase{"atItsOwnPace", false, 0.3f, 0.5f},
                                           TrailCase{"slowed", true, 0.7f, 0.9f}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace contenttest
