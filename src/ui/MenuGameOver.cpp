// The game-over screen: the run's figures, a beaten best score, the run's coins and the one retry
// offer with its draining gauge.
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playfield/Generation.h"
#include "services/RewardedAd.h"
#include "ui/CoinPayout.h"
#include "ui/Menu.h"

namespace holdfast {

void Menu::OnGameEnd(int score, int resource) {
    // The debug log notes each game-over screen with the run's figures.
    engine::Log::line("Menu.OnGameEnd(" + std::to_string(score) + ", " + std::to_string(resource) + ")");
    MotorGame& game = runController();
    need(GameOverRetry, "GameOverRetry").object().SetActive(game.canRetry);
    screens().SetTrigger("GameOver");

    std::uint32_t& best = Params::profile.BestScore().at(static_cast<std::size_t>(currentTheme));
    need(GameOverBest, "GameOverBest").text = std::to_string(best);
    const bool newRecord = static_cast<std::int64_t>(score) > static_cast<std::int64_t>(best);
    need(GameOverNewRecord, "GameOverNewRecord").text = newRecord ? Translate::GetText(NewRecordText) : "";
    // Saved with the next refresh of the main screen or the way back to it.
    if (newRecord) best = static_cast<std::uint32_t>(score);

    need(GameOverMoney, "GameOverMoney").text = "+ 0";
    need(GameOverScore, "GameOverScore").text = std::to_string(score);
    need(GameOverResources, "GameOverResources").text = std::to_string(resource);

    // The offer is armed only while a retry is allowed and an advertisement could pay for it.
    retryTimeCurrent = game.canRetry && RewardedAd::IsReady() ? Duration::zero() : retryTime;
    MoneyToAdd = CoinPayout::runCoins(resource, currentArea().Multiplier);

    StartCoroutine("Convert", resource);
    StartCoroutine("RetryButton");
}

engine::Routine Menu::RetryButton() {
    while (retryTime > retryTimeCurrent) {
        co_await engine::WaitForSeconds{RetryStepSeconds};
        // A fixed step per wait, whatever time actually passed.
        retryTimeCurrent += RetryStep;
        need(RetryProgress, "RetryProgress").fillAmount =
            static_cast<float>((retryTime - retryTimeCurrent).ticks()) /
            static_cast<float>(retryTime.ticks());
    }
    need(GameOverRetry, "GameOverRetry").object().SetActive(false);
}

void Menu::Retry() {
    screens().SetTrigger("Retry");
    runController().Retry();
}

}  // namespace holdfast
