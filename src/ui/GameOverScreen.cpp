/*
 * Fills the game-over panel from values its caller supplies. showRunEnd sets the starting state,
 * showCount then overwrites the coin and resource labels step by step, and the gauge functions
 * draw the retry offer from retryTime and retryTimeCurrent, which the owner has to keep up to
 * date.
 */
#include "ui/GameOverScreen.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/ScreenPart.h"

namespace holdfast {

void GameOverScreen::showRunEnd(int score, int resource, std::uint32_t best, const std::string& recordLine,
                                bool retryAllowed) const {
    need(GameOverRetry, "GameOverRetry").object().SetActive(retryAllowed);
    showBest(best);
    need(GameOverNewRecord, "GameOverNewRecord").text = recordLine;
    need(GameOverMoney, "GameOverMoney").text = "+ 0";
    need(GameOverScore, "GameOverScore").text = std::to_string(score);
    need(GameOverResources, "GameOverResources").text = std::to_string(resource);
}

void GameOverScreen::showBest(std::uint32_t best) const {
    need(GameOverBest, "GameOverBest").text = std::to_string(best);
}

void GameOverScreen::showCount(std::int32_t coins, int resourceLeft) const {
    need(GameOverMoney, "GameOverMoney").text = "+ " + std::to_string(coins);
    need(GameOverResources, "GameOverResources").text = std::to_string(resourceLeft);
}

void GameOverScreen::showRetryLeft() const {
    // Remaining share of the offer: 5 s long with 2 s elapsed gives 3 / 5 = 0.6. retryTime must
    // not be zero here; Menu::Start fills it.
    need(RetryProgress, "RetryProgress").fillAmount =
        static_cast<float>((retryTime - retryTimeCurrent).ticks()) / static_cast<float>(retryTime.ticks());
}

void GameOverScreen::fillRetryGauge() const {
    need(RetryProgress, "RetryProgress").fillAmount = 1.0f;
}

void GameOverScreen::withdrawRetry() const {
    need(GameOverRetry, "GameOverRetry").object().SetActive(false);
}

}  // namespace holdfast
