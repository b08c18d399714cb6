// The menus around two runs on the real game scene: the main screen, a run, its game over with the
// retry offer, the revive after a rewarded advertisement, the second game over and the way back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/SceneFixture.h"
#include "gameplay/MotorGame.h"
#include "persistence/Params.h"
#include "platform/services/GameServicesLocalClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiLookup.h"
#include "playfield/Generation.h"
#include "ui/CoinPayout.h"
#include "ui/Menu.h"

namespace {

using holdfast::Params;

// The test acts through the finger and the button names, as a player would, and reads results from
// labels, recorded events and the profile.
class MenuLoopTest : public contenttest::SceneFixture {
protected:
    void SetUp() override {
        // The base set-up comes first. The client and the profile of a returning player are then
        // in place before build and begin, so scene start already works with both.
        SceneFixture::SetUp();
        services.gameServices = &gameServices;
        returningPlayerOn(holdfast::ThemeEnum::Valley);
        build();
        begin();
    }

    // An object counts as shown only if its parents are active too. A name that is not in the
    // scene gives false, so a negative expectation also holds for a misspelt name.
    bool shown(const std::string& name) const {
        const engine::SceneObject* object = engine::UiLookup::find(*scene, name);
        return object != nullptr && object->activeInHierarchy();
    }
    // The object must exist and carry a label, because the lookup result is used without a check.
    std::string text(const std::string& name) const {
        return engine::UiLookup::find(*scene, name)->RequireComponent<engine::Label>().text;
    }
    // A press and release on a button of the screens.
    void click(const std::string& name) { ASSERT_TRUE(finger.click(name)) << name << " cannot be pressed"; }
    // Frames until the run has ended, at most that long.
    void waitForGameOver(double seconds) {
        // The time limit is counted in frames and the flag is read before each one, so a run that
        // has already ended costs no frame.
        for (double waited = 0.0; waited < seconds && !game().stopped; waited += FrameSeconds)
            wait(FrameSeconds);
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(game().stopped) << "the run did not end";
    }
    std::vector<std::string> bannerEvents() const {
        std::vector<std::string> seen;
        for (const auto& entry : events.entriesOfType("banner")) seen.push_back(entry.at("event"));
        return seen;
    }

    engine::GameServicesLocalClient gameServices{{}};
};

TEST_F(MenuLoopTest, TwoRunsARetryAndTheWayBackCreditTheCoinsOnceAndRecordTheRun) {
    EXPECT_TRUE(shown("NotGameUI"));
    EXPECT_FALSE(shown("GameUI"));
    EXPECT_FALSE(shown("GameOverUI"));
    EXPECT_EQ(text("Money"), "0");
    EXPECT_TRUE(gameServices.isAuthenticated());
    wait(2.5);  // the advertising client comes up; the banner shows
    EXPECT_EQ(bannerEvents(), std::vector<std::string>{"show"});

    const auto start = target("start-block");
    ASSERT_TRUE(start.has_value());
    hold(*start, 2);
    follow("block", 4.0);
    EXPECT_TRUE(menu().isInGame);
    EXPECT_TRUE(shown("GameUI"));
    EXPECT_FALSE(shown("NotGameUI"));
    EXPECT_EQ(bannerEvents(), (std::vector<std::string>{"show", "hide"}));

    // From here nothing touches the run, which has up to 15 seconds to end by itself.
    lift();
    waitForGameOver(15.0);
    // The screens switch on an animator trigger, so one more frame passes before they are read.
    wait(FrameSeconds);
    // Kept for the second game over, whose figure covers both parts of the run and so cannot be
    // lower.
    const int firstUnits = game().ResourceCollected;
    EXPECT_GT(firstUnits, 0);
    EXPECT_TRUE(shown("GameOverUI"));
    EXPECT_FALSE(shown("GameUI"));
    EXPECT_EQ(text("GameOverScore"), std::to_string(game().score));
    EXPECT_TRUE(shown("GameOverRetry")) << "a retry is allowed and an advertisement is ready";

    click("GameOverRetry");
    EXPECT_TRUE(advertising.isShowing());
    wait(5.5);  // the advertisement plays to its end, then the run goes on
    EXPECT_TRUE(game().started);
    EXPECT_FALSE(game().canRetry);
    EXPECT_TRUE(shown("GameUI"));

    waitForGameOver(15.0);
    wait(FrameSeconds);
    EXPECT_FALSE(shown("GameOverRetry")) << "one retry per run";
    const std::int64_t score = game().score;
    const int units = game().ResourceCollected;
    EXPECT_GE(units, firstUnits);
    EXPECT_EQ(text("GameOverScore"), std::to_string(score));
    // Read before the way back, which sets MoneyToAdd to zero.
    const std::uint32_t coins = menu().MoneyToAdd;
    // The coins come from the total units and are not added to those of the first game over. At
    // multiplier 1, 40 units give 10 coins and a total of 65 gives 16, not 26.
    EXPECT_EQ(coins, holdfast::CoinPayout::runCoins(units, shownArea().Multiplier))
        << "both parts of the run, once";

    click("GameOverReturn");
    // Long enough for the coins to reach the balance and for the banner, which returns half a
    // second after the menu does.
    wait(1.5);
    EXPECT_TRUE(shown("NotGameUI"));
    EXPECT_FALSE(shown("GameOverUI"));
    EXPECT_FALSE(menu().isInGame);
    EXPECT_EQ(menu().MoneyToAdd, 0u);
    // The balance started at 0, so it now equals the coins of this run.
    EXPECT_EQ(Params::profile.Money, coins);
    EXPECT_EQ(Params::profile.MoneyCollected, coins);
    EXPECT_EQ(text("Money"), std::to_string(coins));
    EXPECT_EQ(Params::profile.ResourceExtracted()[0], static_cast<std::uint32_t>(units));
    EXPECT_GE(Params::profile.TimeInGame()[0], 20u);
    EXPECT_EQ(Params::profile.BestScore()[0], static_cast<std::uint32_t>(score));

    const auto boards = gameServices.leaderboards();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].id, "leaderboard_valley");
    // A single entry with the final score shows that the first game over submitted nothing.
    EXPECT_EQ(boards[0].scores, std::vector<std::int64_t>{score});
    bool playedOnce = false;
    for (const auto& achievement : gameServices.achievements())
        playedOnce = playedOnce || (achievement.id == "achievement_play_1" && achievement.unlocked);
    EXPECT_TRUE(playedOnce);
    EXPECT_EQ(bannerEvents(), (std::vector<std::string>{"show", "hide", "show"}));

    // Two more seconds would let a late second credit show up.
    wait(2.0);
    EXPECT_EQ(Params::profile.Money, coins) << "credited once";
}

}  // namespace
