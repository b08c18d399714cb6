/*
 * Checks the static functions that carry achievements and scores from the game to the event log
 * and on to a game-services client. The fixture puts an in-memory client into the services and
 * builds the panels into the scene, and start() then signs the player in. The tests report through
 * PlayGamesScript and read the outcome back from the log, the client, the automation snapshot or
 * the rows on a panel. One test runs with no client at all, and the last compares the identifier
 * constants with their own names.
 */
#include "services/PlayGamesScript.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/GameServicesBuilder.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/GameServicesLocalClient.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiLookup.h"
#include "services/GameCenterScript.h"
#include "services/GameServiceIds.h"
#include "support/GameFixture.h"
#include "ui/GameServicesPanel.h"
#include "ui/Menu.h"

namespace {

using holdfast::GameServiceIds;
using holdfast::PlayGamesScript;

class GameServiceBridgeTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The client is in place before a test calls start(), so the sign-in at the scene's start
        // already finds it. The services hold only a pointer; the fixture owns the client.
        services.gameServices = &client;
        holdfast::GameServicesBuilder::build(*scene);
    }
    // Returns a copy of what the client holds for the id, or nullopt when nothing was reported
    // under it, so a test can tell a locked achievement from an absent one.
    std::optional<engine::GameServicesClient::Achievement> kept(const std::string& id) const {
        for (const auto& achievement : client.achievements())
            if (achievement.id == id) return achievement;
        return std::nullopt;
    }
    // The name must belong to an object in the scene, because the result of the lookup is used
    // without a null check.
    holdfast::GameServicesPanel& panel(const std::string& name) const {
        return engine::UiLookup::find(*scene, name)->RequireComponent<holdfast::GameServicesPanel>();
    }
    // Collects the texts of LeaderboardsPanelRow0, LeaderboardsPanelRow1 and so on, stopping at
    // the first row that is missing or inactive. Rows must therefore be filled from 0 without
    // gaps; one after a hidden row would not be seen.
    std::vector<std::string> rows(const std::string& panelName) const {
        std::vector<std::string> shown;
        for (int i = 0;; ++i) {
            engine::SceneObject* row = engine::UiLookup::find(*scene, panelName + "Row" + std::to_string(i));
            if (row == nullptr || !row->activeSelf()) return shown;
            shown.push_back(row->RequireComponent<engine::Label>().text);
        }
    }

    engine::GameServicesLocalClient client{{}};  // in memory
};

TEST_F(GameServiceBridgeTest, TheSceneStartSignsThePlayerIn) {
    // Checked before the start, so that the sign-in seen below can only come from start().
    EXPECT_FALSE(client.isAuthenticated());
    start();
    EXPECT_TRUE(client.isActive());
    EXPECT_TRUE(client.isAuthenticated());
    EXPECT_EQ(client.configuration().localPlayerName,
              engine::GameServicesClient::Configuration{}.localPlayerName);
    const auto* object = scene->Find("GameServices");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<holdfast::GameCenterScript>(), nullptr) << "beside the bridge";
}

TEST_F(GameServiceBridgeTest, EveryReportReachesTheEventLogAndTheClientAsItIs) {
    start();
    // Without a progress argument the report counts as 100 percent, which unlocks the achievement.
    // The 75.0 on the next line is kept as progress but leaves its achievement locked.
    PlayGamesScript::UnlockAchievement(GameServiceIds::achievement_castle);
    PlayGamesScript::UnlockAchievement(GameServiceIds::achievement_touch_200_blocks, 75.0);
    // The score is above 4,294,967,295, the largest 32-bit unsigned value, so a narrowing on the
    // way to the log or the client would change the number.
    PlayGamesScript::AddScoreToLeaderboard(GameServiceIds::leaderboard_ice, 5'000'000'123LL);
    PlayGamesScript::AddScoreToLeaderboard("", 3);  // a world outside the five: passed on unchanged

    const auto achievements = eventsOf("achievement");
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements[0].at("id"), "achievement_castle");
    EXPECT_EQ(achievements[0].at("progress"), 100.0);
    EXPECT_EQ(achievements[1].at("progress"), 75.0);
    const auto scores = eventsOf("leaderboard");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].at("score"), 5'000'000'123LL);
    EXPECT_EQ(scores[1].at("id"), "");

    ASSERT_TRUE(kept("achievement_castle").has_value());
    EXPECT_TRUE(kept("achievement_castle")->unlocked);
    ASSERT_TRUE(kept("achievement_touch_200_blocks").has_value());
    EXPECT_FALSE(kept("achievement_touch_200_blocks")->unlocked);
    const auto boards = client.leaderboards();
    ASSERT_EQ(boards.size(), 2u);
    // The client does not list its boards in the order of the reports: the one reported second
    // comes first.
    EXPECT_EQ(boards[0].id, "");
    EXPECT_EQ(boards[1].scores, std::vector<std::int64_t>{5'000'000'123LL});
}

TEST_F(GameServiceBridgeTest, ReportsMadeBeforeTheSignInAreKeptAllTheSame) {
    // The scene is never started here, so the test hands the services to the bridge itself.
    PlayGamesScript::useServices(&services);
    PlayGamesScript::UnlockAchievement(GameServiceIds::achievement_ice);
    EXPECT_TRUE(kept("achievement_ice").has_value());
}

TEST_F(GameServiceBridgeTest, TheSnapshotShowsWhatTheClientKeeps) {
    start();
    PlayGamesScript::UnlockAchievement(GameServiceIds::achievement_play_1);
    PlayGamesScript::AddScoreToLeaderboard(GameServiceIds::leaderboard_valley, 12);
    // The lookups use at(), which throws on a missing key, so an absent section or id fails the
    // test instead of reading as null.
    const nlohmann::json section = automation.snapshot.build().at("gameServices");
    EXPECT_EQ(section.at("signedIn"), true);
    EXPECT_EQ(section.at("achievements").at("achievement_play_1").at("unlocked"), true);
    EXPECT_EQ(section.at("leaderboards").at("leaderboard_valley").at(0), 12);
}

TEST_F(GameServiceBridgeTest, TheLeaderboardButtonClicksAndShowsEveryWorldsBoard) {
    start();
    PlayGamesScript::AddScoreToLeaderboard(GameServiceIds::leaderboard_desert, 40);
    PlayGamesScript::AddScoreToLeaderboard(GameServiceIds::leaderboard_desert, 90);
    menu->Leaderboard();
    EXPECT_EQ(sounds(), std::vector<std::string>{"UICLICK"});
    EXPECT_TRUE(panel("LeaderboardsPanel").isShown());
    EXPECT_FALSE(panel("AchievementsPanel").isShown());
    // Each of the five boards has a heading row, then its scores ranked from the highest, or a
    // single dash when it has none. The desert's 40 and 90 come out as "1. 90" and "2. 40", which
    // makes 3 rows for it and 2 for each of the other four, 11 in all.
    EXPECT_EQ(rows("LeaderboardsPanel"),
              (std::vector<std::string>{"leaderboard_valley", "    -", "leaderboard_desert", "    1. 90",
                                        "    2. 40", "leaderboard_castle", "    -", "leaderboard_forest",
                                        "    -", "leaderboard_ice", "    -"}));
}

TEST_F(GameServiceBridgeTest, TheAchievementsScreenListsEveryAchievementOfTheGame) {
    start();
    PlayGamesScript::UnlockAchievement(GameServiceIds::achievement_sun_score_50);
    PlayGamesScript::UnlockAchievement(GameServiceIds::achievement_touch_5000_blocks, 3.0);
    PlayGamesScript::ShowAchievementsUI();
    const std::vector<std::string> shown = rows("AchievementsPanel");
    // The 34 rows match the 34 achievement constants listed in the last test, in the same order:
    // index 0 is the first sun score, index 33 the last block count. Achievements with no report
    // are listed too, at 0%.
    ASSERT_EQ(shown.size(), 34u);
    EXPECT_EQ(shown[0], "achievement_sun_score_25  0%");
    EXPECT_EQ(shown[1], "achievement_sun_score_50  100% \u2713");
    EXPECT_EQ(shown[33], "achievement_touch_5000_blocks  3%");
}

// Only the event log is set in these services, and there is no scene, so the calls must manage
// without a client or panels.
TEST(GameServiceBridgeWithoutClientTest, ReportsStillReachTheEventLogAndScreensAreNoted) {
    engine::EventLog events;
    engine::Services services;
    services.events = &events;
    std::vector<std::string> lines;
    const auto previous = engine::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    PlayGamesScript::useServices(&services);
    PlayGamesScript::UnlockAchievement(GameServiceIds::achievement_desert);
    PlayGamesScript::ShowLeaderboardUI();
    // The bridge's statics outlive this test while the services are local to it, so they are reset
    // before the locals go. The log sink is put back for the same reason: the lambda writes into
    // the local lines.
    PlayGamesScript::resetStatics();
    engine::Log::setSink(previous);
    EXPECT_EQ(events.entriesOfType("achievement").size(), 1u);
    // The unlock and the request for the screen leave one log line between them.
    EXPECT_EQ(lines.size(), 1u);
}

TEST(GameServiceIdsTest, EveryIdentifierIsItsOwnNameUntilTheServiceIssuesOthers) {
// Pairs a constant's value with its own spelling, so the expected text cannot be mistyped apart
// from the constant: achievement_ice gives its value and "achievement_ice".
#define HOLDFAST_NAMED(id) std::pair<std::string, std::string>(GameServiceIds::id, #id)
    const std::vector<std::pair<std::string, std::string>> ids{
        HOLDFAST_NAMED(achievement_sun_score_25),
        HOLDFAST_NAMED(achievement_sun_score_50),
        HOLDFAST_NAMED(achievement_sun_score_100),
        HOLDFAST_NAMED(achievement_sun_score_150),
        HOLDFAST_NAMED(achievement_sun_score_200),
        HOLDFAST_NAMED(achievement_sun_score_250),
        HOLDFAST_NAMED(achievement_sun_score_300),
        HOLDFAST_NAMED(achievement_boost_1),
        HOLDFAST_NAMED(achievement_booost_5),
        HOLDFAST_NAMED(achievement_boooost_10),
        HOLDFAST_NAMED(achievement_booooost_20),
        HOLDFAST_NAMED(achievement_boooooost_40),
        HOLDFAST_NAMED(achievement_booooooost_50),
        HOLDFAST_NAMED(achievement_boooooooost_100),
        HOLDFAST_NAMED(achievement_play_1),
        HOLDFAST_NAMED(achievement_play_5),
        HOLDFAST_NAMED(achievement_play_10),
        HOLDFAST_NAMED(achievement_play_20),
        HOLDFAST_NAMED(achievement_play_40),
        HOLDFAST_NAMED(achievement_play_50),
        HOLDFAST_NAMED(achievement_play_100),
        HOLDFAST_NAMED(achievement_play_200),
        HOLDFAST_NAMED(achievement_desert),
        HOLDFAST_NAMED(achievement_castle),
        HOLDFAST_NAMED(achievement_forest),
        HOLDFAST_NAMED(achievement_ice),
        HOLDFAST_NAMED(achievement_read_me_please),
        HOLDFAST_NAMED(achievement_touch_100_blocks),
        HOLDFAST_NAMED(achievement_touch_200_blocks),
        HOLDFAST_NAMED(achievement_touch_400_blocks),
        HOLDFAST_NAMED(achievement_touch_800_blocks),
        HOLDFAST_NAMED(achievement_touch_1500_blocks),
        HOLDFAST_NAMED(achievement_touch_3000_blocks),
        HOLDFAST_NAMED(achievement_touch_5000_blocks),
        HOLDFAST_NAMED(leaderboard_valley),
        HOLDFAST_NAMED(leaderboard_desert),
        HOLDFAST_NAMED(leaderboard_castle),
        HOLDFAST_NAMED(leaderboard_forest),
        HOLDFAST_NAMED(leaderboard_ice),
        HOLDFAST_NAMED(leaderboard_jungle),
    };
#undef HOLDFAST_NAMED
    std::set<std::string> distinct;
    for (const auto& [value, name] : ids) {
        EXPECT_EQ(value, name);
        distinct.insert(value);
    }
    // Equal values collapse in the set, so two constants sharing one would leave 39 distinct
    // values for the 40 entries.
    EXPECT_EQ(distinct.size(), ids.size());
}

}  // namespace
