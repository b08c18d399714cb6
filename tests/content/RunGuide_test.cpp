/*
 * Checks the on-screen guidance of a run: the ring and hand that invite a press on the start
 * block, and the one-time warning about the sickle. The fixture looks widgets up by name, measures
 * where they are and can play a run by itself, lifting the finger while the blade is in view. A
 * table of situations covers the invitation, each row changing the begun scene through a callback.
 * The sickle tests play until the blade appears and compare a first run with a returning player's.
 */
#include "playfield/RunGuide.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/SceneFixture.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiLookup.h"
#include "ui/Menu.h"

namespace contenttest {
namespace {

using holdfast::Params;
using holdfast::ThemeEnum;

// The using declarations make the fixture's protected helpers public, because the table's lambdas
// are not members and reach the scene through a reference.
class RunGuideTest : public SceneFixture {
public:
    // What the table of cases does to the scene.
    using SceneFixture::follow;
    using SceneFixture::hold;
    using SceneFixture::lift;
    using SceneFixture::menu;
    using SceneFixture::target;
    using SceneFixture::wait;

protected:
    // Active in the hierarchy means that a hidden parent hides the widget too. A name that finds
    // nothing counts as not shown.
    bool shown(const std::string& name) const {
        const engine::SceneObject* found = engine::UiLookup::find(*scene, name);
        return found != nullptr && found->activeInHierarchy();
    }
    // The object must exist, as the lookup is dereferenced. One without a placement gives a point
    // far off screen, so a distance check fails instead of passing by chance.
    glm::vec2 middleOf(const std::string& name) const {
        const auto placement = engine::UiLayout::of(*engine::UiLookup::find(*scene, name));
        return placement ? placement->origin + placement->extent * 0.5f : glm::vec2(-1e6f);
    }
    // The target can have a point outside the screen, so the point is also held against the
    // screen's edges, which count as inside.
    bool bladeInView() const {
        const auto blade = target("weapon");
        const glm::vec2 screen = input.screenSize();
        return blade && blade->x >= 0.0f && blade->x <= screen.x && blade->y >= 0.0f && blade->y <= screen.y;
    }
    // The finger on the current block, lifted whenever the blade is in view, until the condition holds.
    bool playUntil(const std::function<bool()>& condition, double giveUp = 20.0) {
        // Time is counted in frames, so the default 20 seconds allow about 1200 passes. The
        // condition is tested before each one, and nothing is played if it already holds.
        for (double t = 0.0; t < giveUp && !condition(); t += FrameSeconds) {
            if (bladeInView())
                lift();
            else
                follow("block", FrameSeconds);
        }
        // Asked once more, so a condition met by the very last frame still counts and a run that
        // gave up returns false.
        return condition();
    }
};

// One situation: what is done to the scene after it has settled, and whether the invitation should
// then be on show.
struct Waiting {
    const char* label;
    std::function<void(RunGuideTest&)> then;
    bool invited;
    // GoogleTest finds this overload by argument lookup and prints the label in failures, as
    // std::function has no readable form.
    friend void PrintTo(const Waiting& c, std::ostream* out) { *out << c.label; }
};

// WithParamInterface adds only the parameter, since the fixture already derives from
// ::testing::Test and TestWithParam would bring in a second one.
class StartInviteTest : public RunGuideTest, public ::testing::WithParamInterface<Waiting> {};

TEST_P(StartInviteTest, TheStartBlockInvitesThePressOnlyWhileItWaitsForOne) {
    returningPlayerOn(ThemeEnum::Valley);
    // Must follow returningPlayerOn(), which marks every world as owned. The locked-world row
    // needs Desert closed.
    Params::profile.hasTheme().at(static_cast<std::size_t>(ThemeEnum::Desert)) = false;
    build();
    begin();
    wait(0.5);
    GetParam().then(*this);
    EXPECT_EQ(shown("StartRing"), GetParam().invited);
    EXPECT_EQ(shown("StartHand"), GetParam().invited);
    if (GetParam().invited) {
        const glm::vec2 block = *target("start-block");
        // The ring may be off by 2% of the screen height, for example 20 pixels on a screen 1000
        // high.
        EXPECT_LT(glm::length(middleOf("StartRing") - block), 0.02f * input.screenSize().y)
            << "round the block";
    }
}

INSTANTIATE_TEST_SUITE_P(MainScreen, StartInviteTest,
                         ::testing::Values(Waiting{"onTheMainScreen", [](RunGuideTest&) {}, true},
                                           Waiting{"whileTheFingerIsDown",
                                                   [](RunGuideTest& t) { t.hold(glm::vec2(5.0f), 2); },
                                                   false},
                                           Waiting{"onceTheRunIsUnderWay",
                                                   [](RunGuideTest& t) {
                                                       t.hold(*t.target("start-block"), 3);
                                                       t.follow("block", 0.5);
                                                       // The finger is up again when the check comes, so
                                                       // the missing invitation is due to the run and not
                                                       // to a finger held down.
                                                       t.lift(2);
                                                   },
                                                   false},
                                           Waiting{"underTheShop",
                                                   [](RunGuideTest& t) {
                                                       t.menu().OpenShop();
                                                       t.wait(0.5);
                                                   },
                                                   false},
                                           Waiting{"inALockedWorld",
                                                   [](RunGuideTest& t) {
                                                       // One step on from Valley is Desert, locked above,
                                                       // and the second that follows gives it time to load.
                                                       t.menu().NextTheme();
                                                       t.wait(1.0);
                                                   },
                                                   false}),
                         [](const auto& info) { return std::string(info.param.label); });

// returningPlayerOn() is left out on purpose here: the profile has to be on its first run for the
// guidance to appear.
TEST_F(RunGuideTest, TheGuidedRunWarnsOfTheSickleTheFirstTimeItComesIntoView) {
    build();
    begin();
    ASSERT_TRUE(finger.click("Agree"));
    ASSERT_TRUE(finger.click("BtnFinger0"));
    wait(0.5);
    EXPECT_TRUE(shown("StartRing")) << "the guided run points at the block";
    hold(*target("start-block"), 3);
    ASSERT_TRUE(game().started);
    EXPECT_FALSE(shown("StartRing"));

    // playUntil() stops on the first frame that has the blade in view, before the finger has been
    // lifted for it.
    ASSERT_TRUE(playUntil([this] { return bladeInView(); }));
    EXPECT_FALSE(Params::profile.first) << "the sickle comes once the guided steps are over";
    lift();
    ASSERT_TRUE(shown("SickleWarning"));
    EXPECT_TRUE(shown("SickleRing"));
    auto* caption = engine::UiLookup::find(*scene, "SickleWarning")->GetComponent<engine::Label>();
    EXPECT_EQ(caption->text, holdfast::Translate::GetText(502));
    EXPECT_LT(glm::length(middleOf("SickleRing") - *target("weapon")), 0.02f * input.screenSize().y)
        << "the ring follows the blade";

    // The division is cut to whole frames, and two more carry the time safely past the end of the
    // warning.
    lift(static_cast<int>(holdfast::RunGuide::WarningSeconds / FrameSeconds) + 2);
    EXPECT_FALSE(shown("SickleWarning")) << "it goes after a while";
    EXPECT_FALSE(shown("SickleRing"));
    // The blade has to leave the view and come back, or the check below would still be looking at
    // its first appearance.
    ASSERT_TRUE(playUntil([this] { return !bladeInView(); }));
    ASSERT_TRUE(playUntil([this] { return bladeInView(); }));
    lift();
    EXPECT_FALSE(shown("SickleWarning")) << "only the first time";
}

// The counterpart of the guided run: the blade comes into view in the same way, but the profile is
// no longer on its first run.
TEST_F(RunGuideTest, AnOrdinaryRunLeavesTheSickleUnexplained) {
    returningPlayerOn(ThemeEnum::Valley);
    build();
    begin();
    hold(*target("start-block"), 3);
    ASSERT_TRUE(playUntil([this] { return bladeInView(); }));
    lift();
    EXPECT_FALSE(shown("SickleWarning"));
    EXPECT_FALSE(shown("SickleRing"));
}

}  // namespace
}  // namespace contenttest
