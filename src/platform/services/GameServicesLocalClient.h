#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/GameServicesClient.h"
#include "platform/services/GameServicesStore.h"

namespace engine {

// The game service without a network: the local player is signed in at once, every report is kept
// in a GameServicesStore in the data folder (so it survives restarts) and the two screens are drawn
// in the game by the presenter the scene sets. Reports are kept whether or not the player has
// signed in yet. Completions are called before the call returns.
class GameServicesLocalClient : public GameServicesClient {
public:
    // The store lives in dataFolder; an empty folder keeps the records in memory for this run.
    explicit GameServicesLocalClient(const std::filesystem::path& dataFolder);

    void initialise(const Configuration& configuration) override;
    void activate() override { active_ = true; }
    bool isActive() const override { return active_; }
    void authenticate(Completion done) override;
    bool isAuthenticated() const override { return authenticated_; }

    void reportProgress(const std::string& achievementId, double percent, Completion done) override;
    void reportProgressTogether(const std::vector<ProgressReport>& reports, const Completion& done) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId, Completion done) override;

    // Without a presenter the screens are only noted in the debug log.
    void showAchievementsUI() override;
    void showLeaderboardUI() override;

    std::vector<Achievement> achievements() const override { return store_.achievements(); }
    std::vector<Leaderboard> leaderboards() const override { return store_.leaderboards(); }

    const Configuration& configuration() const { return configuration_; }
    const GameServicesStore& store() const { return store_; }

private:
    static void tell(const Completion& done, bool success);

    GameServicesStore store_;
    Configuration configuration_;
    bool initialised_ = false;
    bool active_ = false;
    bool authenticated_ = false;
};

}  // namespace engine
