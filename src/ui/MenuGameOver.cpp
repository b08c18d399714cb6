// The game-over screen: the run's figures, a beaten best score, the run's coins and the one retry
// offer with its draining gauge.
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Log.h"
#include "playfield/Generation.h"
#include "services/RewardedAd.h"
#include "ui/CoinPayout.h"
#include "ui/Menu.h"
#include "ui/ScreenPart.h"

namespace holdfast {

void Menu::OnGameEnd(int score, int resource) {
    // The debug log notes each game-over screen with the run's figures.
    engine::Log::line("Menu.OnGameEnd(" + std::to_string(score) + ", " + std::to_string(resource) + ")");
    MotorGame& game = runController();
    screens().SetTrigger("GameOver");

    std::uint32_t& best = Params::profile.BestScore().at(static_cast<std::size_t>(currentTheme));
    const bool newRecord = static_cast<std::int64_t>(score) > static_cast<std::int64_t>(best);
    showRunEnd(score, resource, best, newRecord ? Translate::GetText(NewRecordText) : "", game.canRetry);
    // Saved with the next refresh of the main screen or the way back to it.
    if (newRecord) best = static_cast<std::uint32_t>(score);

    // The offer is armed only while a retry is allowed and an advertisement could pay for it.
    retryTimeCurrent = game.canRetry && RewardedAd::IsReady() ? Duration::zero() : retryTime;
    MoneyToAdd = CoinPayout::runCoins(resource, currentArea().Multiplier);

    StartCoroutine("Convert", resource);
    StartCoroutine("RetryButton");
}

engine::Routine Menu::RetryButton() {
    while (retryTime > retryTimeCurrent) {
        co_await engine::WaitForSeconds{timings.retryStepSeconds};
        // A fixed step per wait, whatever time actually passed.
        retryTimeCurrent += timings.retryStep;
        showRetryLeft();
    }
    withdrawRetry();
}

void Menu::Retry() {
    screens().SetTrigger("Retry");
    runController().Retry();
}

}  // namespace holdfast
