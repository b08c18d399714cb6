#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace engine {
struct Services;
}

namespace holdfast {

// The one place that talks to the game service: signs the player in when the scene starts and
// reports achievements and leaderboard scores, fire-and-forget. This form records each report in
// the event log ("achievement" with id and progress, "leaderboard" with id and score).
struct PlayGamesScript : engine::ComponentOf<PlayGamesScript> {
    static constexpr const char* TypeName = "PlayGamesScript";

    // Takes the scene's services for the static operations.
    void OnCreate() override;
    // Scene start: signs the player in.
    void Start() override;

    // Progress in percent; 100 unlocks.
    static void UnlockAchievement(const std::string& id, double progress = 100.0);
    static void AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score);
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();

    // The services the static operations write to (event log); set at creation or by tests.
    static void useServices(engine::Services* services) { services_ = services; }
    // Back to the values at program start (test fixtures).
    static void resetStatics();

    // "ShowAchievementsUI", "ShowLeaderboardUI" for scene buttons.
    const engine::OperationTable& operations() const override;

private:
    static engine::Services* services_;
};

}  // namespace holdfast
