/*
 * Plays a run in Valley, ends it, and then samples the game-over screen frame by frame while its
 * money figure counts up. Every unbroken stretch in which a pooled coin is active becomes one
 * recorded flight, stored with the places of the two figures in the same frames. The paths are
 * judged only after sampling has ended, against the number of times the money text changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/SceneFixture.h"
#include "gameplay/MotorGame.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiLayout.h"
#include "ui/Menu.h"
#include "vocabulary/GameEvent.h"

namespace contenttest {
namespace {

using holdfast::ThemeEnum;

class CoinFlightTest : public SceneFixture {
protected:
    static glm::vec2 middleOf(const engine::SceneObject& object) {
        // An object the layout gives no placement lands at -1e6 on both axes, far from anything
        // that is laid out.
        const auto placement = engine::UiLayout::of(object);
        return placement ? placement->origin + placement->extent * 0.5f : glm::vec2(-1e6f);
    }
    std::vector<engine::SceneObject*> coins() const {
        std::vector<engine::SceneObject*> found;
        // Coins are numbered from 0 without gaps, since the first name not found ends the search.
        for (int i = 0; engine::SceneObject* coin = scene->Find("FlyingCoin" + std::to_string(i)); ++i)
            found.push_back(coin);
        return found;
    }
};

TEST_F(CoinFlightTest, EachStepOfTheCountSendsACoinFromTheResourcesToTheCoinsEarned) {
    returningPlayerOn(ThemeEnum::Valley);
    build();
    begin();
    hold(*target("start-block"), 3);
    game().currentEvent = holdfast::GameEvent::Invincible;  // nothing ends the run before the test does
    follow("block", 4.0);
    ASSERT_GT(game().ResourceCollected, 0);
    game().GameOver();

    const std::vector<engine::SceneObject*> pool = coins();
    ASSERT_FALSE(pool.empty());
    // Each flight frame by frame: where the coin is, and where the two figures are (the screen drops in).
    struct Seen {
        glm::vec2 coin, resources, earned;
    };
    std::vector<std::vector<Seen>> flights;
    std::vector<int> flying(pool.size(), -1);  // the flight each coin is on
    int steps = 0;
    // The text shown before the first sampled frame is the baseline, so only changes from it count
    // as steps.
    std::string counted = menu().GameOverMoney->text;
    for (double t = 0.0; t < 8.0; t += FrameSeconds) {
        lift();
        if (menu().GameOverMoney->text != counted) ++steps;
        counted = menu().GameOverMoney->text;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            // Going back to -1 closes the flight, so a reused coin opens a new path. The coin must
            // be seen inactive for at least one frame in between, or two flights would be joined
            // into one.
            if (!pool[i]->activeInHierarchy()) {
                flying[i] = -1;
                continue;
            }
            if (flying[i] < 0) {
                flying[i] = static_cast<int>(flights.size());
                flights.emplace_back();
            }
            flights[static_cast<std::size_t>(flying[i])].push_back(
                {middleOf(*pool[i]), middleOf(menu().GameOverResources->object()),
                 middleOf(menu().GameOverMoney->object())});
        }
    }
    ASSERT_TRUE(menu().GameOverUI->activeInHierarchy());
    EXPECT_GE(steps, 2) << "the count runs in steps";
    EXPECT_EQ(static_cast<int>(flights.size()), steps) << "a coin for every step";

    for (const auto& path : flights) {
        ASSERT_GE(path.size(), 5u) << "a flight lasts long enough to be seen";
        const Seen& first = path.front();
        const Seen& last = path.back();
        // Tolerances scale with the gap between the figures at launch: if they stand 100 apart,
        // the coin may start or land up to 30 away.
        const float apart = std::abs(first.resources.y - first.earned.y);
        EXPECT_LT(std::abs(first.coin.y - first.resources.y), apart * 0.3f) << "it leaves from the resources";
        EXPECT_LT(std::abs(last.coin.y - last.earned.y), apart * 0.3f) << "and lands on the coins earned";
        float widest = 0.0f;
        // Only movement towards larger x counts. A path bowing the other way would leave this at 0
        // and fail.
        for (const Seen& at : path) widest = std::max(widest, at.coin.x - first.coin.x);
        EXPECT_GT(widest, 40.0f) << "it bows out on the way";
    }
    for (const engine::SceneObject* coin : pool) EXPECT_FALSE(coin->activeInHierarchy()) << "all landed";
}

}  // namespace
}  // namespace contenttest
