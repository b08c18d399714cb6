/*
 * Checks what the automation interface reports about a running scene: screen points for named
 * targets, and JSON sections for the profile and the area. Targets are verified by casting a ray
 * through the reported point and comparing the object it meets with the one the game holds.
 * Sections are read from a snapshot and compared with state set on the profile or through the
 * fixture. Profile values are set before the scene is built, and the points are read once it has
 * begun.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "content/SceneFixture.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"
#include "playfield/Block.h"
#include "playfield/Generation.h"

namespace contenttest {
namespace {

using holdfast::ThemeEnum;

class RunAutomationTest : public SceneFixture {
protected:
    // Each call builds a new snapshot, so a section kept from an earlier call does not follow
    // later changes. A name that is absent makes at() throw, which fails the test.
    nlohmann::json section(const std::string& name) const { return automation.snapshot.build().at(name); }
};

TEST_F(RunAutomationTest, ThePlayfieldTargetsPointAtWhatTheFingerWouldMeetThere) {
    returningPlayerOn(ThemeEnum::Valley);
    build();
    begin();
    holdfast::Generation& valley = shownArea();
    EXPECT_EQ(objectUnder(*target("block")), &valley.StartBlock->object());
    // Before the run the current block is the start block, so both names must give the very same
    // point.
    EXPECT_EQ(*target("block"), *target("start-block"));
    EXPECT_FALSE(target("next-block")) << "nothing waits before a run";
    EXPECT_FALSE(target("weapon")) << "the hazard rests out of sight";

    // Forty frames are two thirds of a second with the finger down, after which a next block must
    // have its own point.
    hold(*target("start-block"), 40);
    ASSERT_TRUE(target("next-block"));
    EXPECT_EQ(objectUnder(*target("next-block")), &valley.nextBlock.get()->object());

    // The crossing is triggered by hand, so the test does not depend on when the run would send
    // the hazard.
    valley.Weapon->speed = 1.0f;
    valley.Weapon->SetTrigger("Start");
    // Two seconds of frames with the finger up give the hazard time to come into sight.
    lift(120);
    ASSERT_TRUE(target("weapon")) << "on its way across the track";
    EXPECT_EQ(objectUnder(*target("weapon")), &valley.Weapon->object());
}

TEST_F(RunAutomationTest, TheBlockTargetHasNoPointWhileTheCurrentBlockTakesNoFinger) {
    returningPlayerOn(ThemeEnum::Valley);
    build();
    begin();
    hold(*target("start-block"));
    currentBlock().Disappear();  // leaving: no longer pressable
    // The two names part here: one asks for a block that can be pressed, the other only for the
    // start block's place.
    EXPECT_FALSE(target("block"));
    EXPECT_TRUE(target("start-block")) << "still in sight while it leaves";
}

TEST_F(RunAutomationTest, TheProfileSectionShowsAllTwentyFourMembersWithTheRawLastFreeCoins) {
    const holdfast::DateTime lastFreeCoins =
        holdfast::DateTime::fromCivil(2029, 12, 24, 18, 30, 0, holdfast::DateTime::Kind::Local);
    holdfast::Params::profile.lastFreeCoins = lastFreeCoins;
    // A single odd value at index 3 shows that the array keeps its order, as {0, 0, 0, 7, 0}
    // below.
    holdfast::Params::profile.Death().at(3) = 7;
    build();
    begin();
    const nlohmann::json profile = section("profile");
    const std::vector<std::string> members{"Version",
                                           "first",
                                           "hasAcceptedPrivacyPolicy",
                                           "Finger",
                                           "hasAds",
                                           "Money",
                                           "lastFreeCoins",
                                           "MoneyCollected",
                                           "MoneyBought",
                                           "ExtractionBoost",
                                           "Shield",
                                           "WeaponSlower",
                                           "NumberOfThemes",
                                           "hasTheme",
                                           "currentTheme",
                                           "BestScore",
                                           "ResourceExtracted",
                                           "NumberOfGames",
                                           "TimeInGame",
                                           "BlocksTouched",
                                           "BlocksEmptied",
                                           "TimeOnBlock",
                                           "Death",
                                           "BoostersUsed"};
    // Equal counts together with the presence of every listed name leave no room for an extra
    // member.
    EXPECT_EQ(profile.size(), members.size());
    for (const std::string& member : members) EXPECT_TRUE(profile.contains(member)) << member;
    // Read as an unsigned 64-bit number, so the date must be stored as its raw value and not as
    // formatted text.
    EXPECT_EQ(profile.at("lastFreeCoins").get<std::uint64_t>(), lastFreeCoins.raw());
    EXPECT_EQ(profile.at("Death"), nlohmann::json::array({0, 0, 0, 7, 0}));
    // This test does not call returningPlayerOn(), which would mark every world as owned, so only
    // the first world is.
    EXPECT_EQ(profile.at("hasTheme"), nlohmann::json::array({true, false, false, false, false}));
}

TEST_F(RunAutomationTest, TheAreaSectionIsTheShownWorldsArea) {
    // Castle is not the first world, so a section fixed to the first area would fail here.
    returningPlayerOn(ThemeEnum::Castle);
    build();
    begin();
    const nlohmann::json shown = section("area");
    EXPECT_EQ(shown.at("object"), "CastleArea");
    EXPECT_EQ(shown.at("Theme"), "Castle");
    EXPECT_EQ(shown.at("currentBlock").at("object"), "CastleStartBlock");
}

}  // namespace
}  // namespace contenttest
