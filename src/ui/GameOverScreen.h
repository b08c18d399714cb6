#pragma once

#include <cstdint>
#include <string>

#include "base/Duration.h"

namespace engine {
class Button;
class Image;
class Label;
class SceneObject;
}  // namespace engine

namespace holdfast {

// The game-over panel: the run's figures, a beaten best score, the coins counted in and the one
// retry offer with its draining gauge.
struct GameOverScreen {
    engine::SceneObject* GameOverUI = nullptr;
    engine::Label* GameOverScore = nullptr;
    engine::Label* GameOverResources = nullptr;
    engine::Label* GameOverMoney = nullptr;
    engine::Button* GameOverReturn = nullptr;
    engine::Button* GameOverRetry = nullptr;
    engine::Image* RetryProgress = nullptr;  // draining gauge of the retry offer
    Duration retryTime;                      // length of the retry offer
    Duration retryTimeCurrent;               // elapsed part of the retry offer
    engine::Label* GameOverBest = nullptr;
    engine::Label* GameOverNewRecord = nullptr;

    // The panel as a run ends: its figures before any coin is counted, the record line (empty
    // unless the best score fell) and the retry button while a retry is allowed.
    void showRunEnd(int score, int resource, std::uint32_t best, const std::string& recordLine,
                    bool retryAllowed) const;
    void showBest(std::uint32_t best) const;
    // One step of the count: the coins so far and the resources still to convert.
    void showCount(std::int32_t coins, int resourceLeft) const;
    // The gauge shows what is left of the offer.
    void showRetryLeft() const;
    void fillRetryGauge() const;
    void withdrawRetry() const;
};

}  // namespace holdfast
