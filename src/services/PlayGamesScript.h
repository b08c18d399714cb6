#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/services/GameServicesClient.h"

namespace engine {
class GameServicesClient;
struct Services;
}  // namespace engine

namespace holdfast {

// The one place that talks to the game service: signs the player in when the scene starts and
// reports achievements and leaderboard scores, fire-and-forget. Nothing waits for the service and
// nothing changes with its answers. Each report is also an outside effect in the event log
// ("achievement" with id and progress, "leaderboard" with id and score), and goes to the client
// whether or not the sign-in has completed.
struct PlayGamesScript : engine::ComponentOf<PlayGamesScript> {
    static constexpr const char* TypeName = "PlayGamesScript";

    // Takes the scene's services for the static operations; registers the "gameServices" snapshot.
    void OnCreate() override;
    // Scene start: initialises the client with its default configuration, makes it the active
    // platform and signs the local player in.
    void Start() override;

    // Progress in percent; 100 unlocks.
    static void UnlockAchievement(const std::string& id, double progress = 100.0);
    // Progress of several achievements reached at one moment: the same events and reports as one
    // UnlockAchievement each, in order.
    static void UnlockAchievements(const std::vector<engine::GameServicesClient::ProgressReport>& reports);
    static void AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score);
    // The service's own screens.
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();

    // The "gameServices" section of the automation snapshot: whether the player is signed in, and
    // what the client keeps (achievements by id with progress and unlocked, scores per leaderboard).
    static nlohmann::json snapshot();

    // The services the static operations use (event log, client); set at creation or by tests.
    static void useServices(engine::Services* services) { services_ = services; }
    // Back to the values at program start (test fixtures).
    static void resetStatics();

    // "ShowAchievementsUI", "ShowLeaderboardUI" for scene buttons.
    const engine::OperationTable& operations() const override;

private:
    static engine::GameServicesClient* client();
    static engine::Services* services_;
};

}  // namespace holdfast
