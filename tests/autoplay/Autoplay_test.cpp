/*
 * Lets a seeded bot play the real game headless, frame by frame, and then compares the saved
 * profile with the bot's own ledger. The fixture boots a runner on a temporary data folder and
 * collects fault lines from the log. Both game tests loop over bot then frame until enough runs
 * have settled or a game-time limit is reached. The last test needs no game and checks the
 * report's sums alone. Scene statics, the random seed and the log sink are process-wide, so the
 * fixture puts them back after a test.
 */
#include "autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "audio/Sound.h"
#include "content/GameScene.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/system/TempFolder.h"
#include "playfield/Generation.h"
#include "services/PlayGamesScript.h"

namespace {

using namespace holdfast;

void resetProcessStatics() {
    GameScene::resetStatics();
}

class AutoplayOnTheGame : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessStatics();
        // The sink captures this fixture, so it must be replaced again before the fixture is
        // destroyed; TearDown does that with the sink kept here.
        previousSink_ = engine::Log::setSink([this](std::string_view line) {
            if (line.starts_with("fault in ")) faults.emplace_back(line);
        });
    }
    void TearDown() override {
        // The runner goes before the statics are reset, so no live scene is left that could still
        // use them.
        runner.reset();
        resetProcessStatics();
        engine::Random::setProcessSeed(std::nullopt);
        engine::Log::setSink(previousSink_);
    }

    // The real game on a fresh data folder, as a first launch finds it.
    HeadlessRunner& boot() {
        LaunchOptions options;
        options.headless = true;
        options.autoplay = true;
        options.dataDir = folder / "data";
        options.assets = HOLDFAST_ASSET_DIR;
        options.seed = 7;
        runner = std::make_unique<HeadlessRunner>(options, GameScene::build);
        // A boot error is reported with EXPECT because ASSERT macros return without a value and
        // cannot be used in a function that returns a reference. The message dereferences the
        // error only when there is one.
        const auto error = runner->boot();
        EXPECT_FALSE(error) << *error;
        return *runner;
    }

    // Declared before runner, so it would also be destroyed after it: the game's data directory
    // lies inside this folder.
    enginetest::TempFolder folder;
    std::unique_ptr<HeadlessRunner> runner;
    std::vector<std::string> faults;

private:
    engine::Log::Sink previousSink_;
};

TEST_F(AutoplayOnTheGame, FromAFirstLaunchItPlaysRunsAndTheBalanceIsWhatTheyPaid) {
    HeadlessRunner& game = boot();
    Autoplay bot(game.scene(), game.pointer(), Autoplay::seedFor(7));
    int settled = 0;
    bot.onSettled = [&] { ++settled; };
    constexpr int Runs = 3;
    // Far more game time than three runs of a decent player take.
    while (settled < Runs && game.scene().time() < Runs * 1800.0) {
        bot.beforeFrame();
        game.frame();
    }
    // Tells the two ways out of the loop apart: if the time limit ended it, the checks below would
    // compare an unfinished session.
    ASSERT_EQ(settled, Runs);
    const Profile& profile = Params::profile;
    EXPECT_TRUE(profile.hasAcceptedPrivacyPolicy);
    EXPECT_FALSE(profile.first);
    EXPECT_EQ(bot.report().runs(), Runs);
    std::uint32_t started = 0;
    for (const std::uint32_t games : profile.NumberOfGames()) started += games;
    EXPECT_EQ(started, static_cast<std::uint32_t>(Runs));
    EXPECT_GT(bot.report().coinsEarned(), 0u);
    EXPECT_EQ(static_cast<std::int64_t>(profile.Money), bot.report().expectedCoins());
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(AutoplayOnTheGame, WhileItSavesForAWorldItStillBuysBoostersOutOfItsRunsPay) {
    HeadlessRunner& game = boot();
    // Short of the Desert's price, with no booster in stock: every coin is kept for the world.
    Params::profile.Money = 1100;
    // The profile is edited after boot but before the bot exists and before this test runs a
    // frame, so the 1100 coins count as opening money in the final ledger check.
    Params::profile.Shield = 0;
    Autoplay::Style style;
    style.boosterShare = 1.0;  // a booster within a few runs
    Autoplay bot(game.scene(), game.pointer(), Autoplay::seedFor(7), style);
    int settled = 0;
    bot.onSettled = [&] { ++settled; };
    constexpr int Runs = 8;
    while (settled < Runs && game.scene().time() < Runs * 1800.0) {
        bot.beforeFrame();
        game.frame();
    }
    ASSERT_EQ(settled, Runs);
    std::int64_t bought = 0;
    for (int id = 0; id < 3; ++id) bought += bot.report().boostersBought(id);
    EXPECT_GE(bought, 1) << "some of the pay goes to boosters";
    EXPECT_TRUE(Params::profile.hasTheme().at(1)) << "and it still saves up for the Desert";
    EXPECT_TRUE(bot.report().world(1).unlocked);
    // Not owning the Castle at the end shows that there was still a world to save for when the
    // boosters were bought.
    EXPECT_FALSE(Params::profile.hasTheme().at(2))
        << "the boosters were bought while the Castle was out of reach";
    EXPECT_EQ(static_cast<std::int64_t>(Params::profile.Money), bot.report().expectedCoins());
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// World 0 has scores 30 and 10, mean 20, and 60 coins in 180 seconds: 60 * 3600 / 180 = 1200 an
// hour. World 1 earns 90 in 180 seconds, so 1800. The grant of 400 and the booster's 500 move the
// expected balance, here 150, but not the hourly rates.
TEST(AutoplayReport, CountsCoinsPerHourOfGameTimeAcrossSessions) {
    AutoplayReport first(100);
    first.recordRun(0, 30, 40, 120.0);
    first.recordRun(0, 10, 20, 60.0);
    first.recordBooster(1, 500);
    AutoplayReport later(0);
    later.recordRun(1, 8, 90, 180.0);
    later.recordGrant(400);
    first.add(later);

    EXPECT_EQ(first.runs(), 3);
    EXPECT_DOUBLE_EQ(first.world(0).meanScore(), 20.0);
    EXPECT_DOUBLE_EQ(first.world(0).coinsPerHour(), 1200.0);
    EXPECT_DOUBLE_EQ(first.world(1).coinsPerHour(), 1800.0);
    EXPECT_EQ(first.expectedCoins(), 100 + 40 + 20 + 90 + 400 - 500);
}

}  // namespace
