/*
 * Walks a new player through the first launch by touch: agreeing to the consent panel, choosing a
 * finger colour, and playing the guided run until its second stage ends. The tests share a fixture
 * that builds and starts the scene, and they advance it frame by frame through holds, lifts and
 * clicks, so each step depends on the panels before it being closed. Apart from the scene, the
 * last tests give small finger files to the parser and expect each to be refused with a fitting
 * message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/ContentXml.h"
#include "content/FingerBuilder.h"
#include "content/SceneFixture.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/input/BoxCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiLookup.h"
#include "playfield/Block.h"
#include "playfield/Generation.h"
#include "ui/Menu.h"

namespace contenttest {
namespace {

using holdfast::Params;

// The real scene on a fresh profile: the consent panel, the finger choice and the guided run.
class GuidedStartTest : public SceneFixture {
protected:
    // The base fixture has to be set up before the scene is built, and the scene built before it
    // begins. Each test then starts with the consent panel in front.
    void SetUp() override {
        SceneFixture::SetUp();
        build();
        begin();
    }
    bool click(const std::string& name) { return finger.click(name); }
    // False covers both a hidden object and a name that does not exist, so expecting false also
    // passes if a widget has been renamed.
    bool shown(const std::string& name) const {
        const engine::SceneObject* found = engine::UiLookup::find(*scene, name);
        return found != nullptr && found->activeInHierarchy();
    }
    // The finger follows the current block, frame by frame, until the condition holds.
    bool followBlocksUntil(const std::function<bool()>& condition) {
        // The limit counts simulated seconds. The condition is asked once more after the loop, so
        // a success in the very last frame still counts and a timeout returns false.
        constexpr double GiveUpSeconds = 15.0;
        for (double t = 0.0; t < GiveUpSeconds && !condition(); t += FrameSeconds)
            follow("block", FrameSeconds);
        return condition();
    }
    // Past the consent and the finger choice, with the world loaded and the finger up.
    void chooseFinger(int index) {
        // A fatal check inside a helper leaves only the helper. The calling test runs on, with the
        // failure already recorded.
        ASSERT_TRUE(click("Agree"));
        ASSERT_TRUE(click("BtnFinger" + std::to_string(index)));
        wait(0.5);
    }
    // Null means that no finger has been placed under this world's anchor.
    const engine::SceneObject* hintOf(int world) const {
        const engine::SceneObject& anchor = *menu().FingerTutorial.at(static_cast<std::size_t>(world));
        return anchor.childCount() > 0 ? &anchor.GetChild(0) : nullptr;
    }
};

// TEST_P needs both bases: the fixture supplies the scene, and the interface supplies the index of
// the finger.
class FingerChoiceTest : public GuidedStartTest, public ::testing::WithParamInterface<int> {};

TEST_P(FingerChoiceTest, AColourButtonStoresItsFingerAndTheTutorialShowsThatFingerOverTheStartBlock) {
    // The indices tested are 0 to 2, so with fewer than three fingers the lookups below would run
    // past the end of the list.
    ASSERT_GE(Params::Instance->Fingers.size(), 3u) << "at least three colours to choose from";
    chooseFinger(GetParam());
    EXPECT_EQ(Params::profile.Finger, GetParam());
    EXPECT_FALSE(shown("FingerColorChoice"));
    EXPECT_FALSE(shown("DeadZone"));
    const engine::SceneObject* hint = hintOf(0);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->name, Params::Instance->Fingers.at(static_cast<std::size_t>(GetParam()))->name);
    // Its shadow lies on the start block's top.
    const engine::SceneObject* shadow = hint->Find(hint->name + "Shadow");
    ASSERT_NE(shadow, nullptr);
    const engine::SceneObject& block = area(holdfast::ThemeEnum::Valley).StartBlock->object();
    const auto& collider = block.RequireComponent<engine::BoxCollider>();
    // The middle of the collider's top face, taken from local to world space; the 1 in w makes the
    // translation apply. With a centre at 0 and a height of 20, the local point lies at y = 10.
    const glm::vec3 top =
        glm::vec3(block.worldMatrix() *
                  glm::vec4(collider.center + glm::vec3(0.0f, collider.size.y * 0.5f, 0.0f), 1.0f));
    EXPECT_NEAR(shadow->position().y, top.y, 0.5f);
    // Sideways the shadow may lie anywhere over the top face: for a width of 20, up to 10 from its
    // middle.
    EXPECT_LT(std::abs(shadow->position().x - top.x), collider.size.x * 0.5f);
    EXPECT_LT(std::abs(shadow->position().z - top.z), collider.size.z * 0.5f);
    EXPECT_EQ(menu().tutostate, 0);
    EXPECT_EQ(menu().animator->currentState(), "Tutorial0");
    EXPECT_TRUE(shown("TutorialCaption0"));
}

INSTANTIATE_TEST_SUITE_P(Colours, FingerChoiceTest, ::testing::Values(0, 1, 2));

TEST_F(GuidedStartTest, WhileTheFirstPanelsCoverThePlayfieldATouchOnTheStartBlockStartsNoRun) {
    hold(*target("start-block"), 10);
    EXPECT_FALSE(game().started) << "under the consent panel";
    lift(1);
    ASSERT_TRUE(click("Agree"));
    hold(*target("start-block"), 10);
    EXPECT_FALSE(game().started) << "under the finger choice";
    // Lifting ends the touch, so the next hold begins a new one instead of carrying on one that
    // began under a panel.
    lift(1);
    ASSERT_TRUE(click("BtnFinger0"));
    // The same spot now starts the run, which proves that the earlier holds failed because of the
    // panels and not because they missed the block.
    hold(*target("start-block"), 3);
    EXPECT_TRUE(game().started);
}

TEST_F(GuidedStartTest, WithTheFingerStillDownTheOverlayStaysUntilItIsLifted) {
    const glm::vec2 corner{20.0f, 20.0f};
    ASSERT_TRUE(click("Agree"));
    hold(corner, 1);
    // Called directly rather than by clicking a colour button, so that the choice closes while the
    // finger is still held in the corner.
    menu().Tutorial();
    EXPECT_FALSE(shown("FingerColorChoice"));
    hold(corner, 5);
    EXPECT_TRUE(shown("DeadZone"));
    lift(1);
    EXPECT_FALSE(shown("DeadZone"));
}

TEST_F(GuidedStartTest, TheGuidedRunKeepsTheClockStillUntilTheSecondForwardMoveAndThenClearsTheFlag) {
    chooseFinger(1);
    // Kept from before the run, to show later that not a single tick was taken off during the
    // first stage.
    const holdfast::Duration full = game().Timer;
    hold(*target("start-block"), 3);
    ASSERT_TRUE(game().started);
    EXPECT_FALSE(menu().FingerTutorial[0]->activeSelf()) << "the hint goes while the run is on";

    ASSERT_TRUE(followBlocksUntil([] { return menu().tutostate == 1; }));
    EXPECT_EQ(menu().animator->currentState(), "Tutorial1");
    EXPECT_TRUE(shown("TutorialCaption1"));
    EXPECT_FALSE(shown("TutorialCaption0"));
    EXPECT_TRUE(Params::profile.first);
    // Two separate proofs that the clock stands still: no tick is scheduled now, and the unchanged
    // Timer below shows that none has happened.
    EXPECT_FALSE(game().IsInvoking("ClockTicking"));
    EXPECT_EQ(game().Timer, full);
    EXPECT_FALSE(shownArea().isWeaponLaunched);

    // The second stage change releases everything held back so far: the flag clears, the ticking
    // is scheduled, and the hazard is launched.
    ASSERT_TRUE(followBlocksUntil([] { return menu().tutostate == 2; }));
    EXPECT_FALSE(Params::profile.first);
    EXPECT_TRUE(game().IsInvoking("ClockTicking"));
    EXPECT_TRUE(shownArea().isWeaponLaunched);
    EXPECT_EQ(menu().animator->currentState(), "Game");
    EXPECT_FALSE(shown("TutorialCaption1"));
}

// --- the finger file ---

struct BadFingers {
    const char* name;
    // A complete file, unlike the content cases that edit a shipped one.
    const char* text;
    const char* says;
};

class BadFingersTest : public ::testing::TestWithParam<BadFingers> {};

TEST_P(BadFingersTest, IsRefusedSayingWhatIsWrong) {
    // Built outside the try block, so each text must be well-formed XML with the right root. Only
    // a refusal by the parser itself counts.
    const holdfast::ContentXml xml(GetParam().text, "fingers.xml", "fingers");
    try {
        holdfast::FingerBuilder::parse(xml);
        FAIL() << "accepted";
    } catch (const holdfast::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().says), std::string::npos) << error.what();
    }
}

// Each text breaks a single rule and is otherwise acceptable. FiveFingers goes one over the limit
// of 4, and FarPiece moves its tip to a height of 500. NoFinger and NoPiece cover the two empty
// lists.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFingersTest,
    ::testing::Values(
        BadFingers{"NoFinger",
                   R"(<fingers><piece name="Tip" shape="Sphere" position="0 0 0" scale="6 6 6"/></fingers>)",
                   "at least one finger"},
        BadFingers{"NoPiece", R"(<fingers><finger name="Red" color="#FF0000"/></fingers>)",
                   "at least one piece"},
        BadFingers{"FiveFingers",
                   R"(<fingers><piece name="Tip" shape="Sphere" position="0 0 0" scale="6 6 6"/>
                      <finger name="A" color="#FF0000"/><finger name="B" color="#FF0000"/>
                      <finger name="C" color="#FF0000"/><finger name="D" color="#FF0000"/>
                      <finger name="E" color="#FF0000"/></fingers>)",
                   "at most 4 fingers"},
        BadFingers{"FarPiece",
                   R"(<fingers><piece name="Tip" shape="Sphere" position="0 500 0" scale="6 6 6"/>
                      <finger name="Red" color="#FF0000"/></fingers>)",
                   "reaches beyond"},
        BadFingers{"TwoShadows",
                   R"(<fingers><piece name="Tip" shape="Sphere" position="0 0 0" scale="6 6 6"/>
                      <shadow position="0 -1 0" scale="9 0.2 9" color="#00000040"/>
                      <shadow position="0 -1 0" scale="9 0.2 9" color="#00000040"/>
                      <finger name="Red" color="#FF0000"/></fingers>)",
                   "one shadow"},
        BadFingers{"BadName", R"(<fingers><piece name="Tip" shape="Sphere" position="0 0 0" scale="6 6 6"/>
                      <finger name="a/b" color="#FF0000"/></fingers>)",
                   "letters, digits or underscores"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace contenttest
