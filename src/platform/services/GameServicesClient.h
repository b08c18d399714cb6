#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The game service as the game sees it: initialised with a configuration, made the active social
// platform, asked to sign the local player in, told achievement progress and leaderboard scores,
// and asked to show its own achievements and leaderboards screens. Reports are fire-and-forget:
// each takes a completion that hears whether the service took it. Every call happens on the main
// thread. The local client stands in for a network one; either plugs in through engine::Services.
class GameServicesClient {
public:
    // The client's settings. The game builds one with every setting at its default.
    struct Configuration {
        std::string localPlayerName = "Player";  // how the signed-in player is shown on the screens
    };

    // Hears whether a call went through.
    using Completion = std::function<void(bool success)>;

    // One achievement as the service keeps it: progress in percent, unlocked from 100 on.
    struct Achievement {
        std::string id;
        double progress = 0.0;
        bool unlocked = false;
    };
    // One leaderboard's scores, best first.
    struct Leaderboard {
        std::string id;
        std::vector<std::int64_t> scores;
    };

    // The two screens the service shows over the game.
    enum class Screen { Achievements, Leaderboards };
    // Puts a screen on view; it reads the lists it shows from the client.
    using Presenter = std::function<void(Screen screen)>;

    virtual ~GameServicesClient() = default;

    virtual void initialise(const Configuration& configuration) = 0;
    // Makes this client the platform the reports and screens go to.
    virtual void activate() = 0;
    virtual bool isActive() const = 0;
    // Signs the local player in; the completion hears whether it worked.
    virtual void authenticate(Completion done) = 0;
    virtual bool isAuthenticated() const = 0;

    // Progress of an achievement in percent (100 unlocks).
    virtual void reportProgress(const std::string& achievementId, double percent, Completion done) = 0;
    // Reports made at one moment (a block press reports every touch achievement), each answered as
    // if made alone, in order; a client may record them together.
    struct ProgressReport {
        std::string achievementId;
        double percent = 0.0;
    };
    virtual void reportProgressTogether(const std::vector<ProgressReport>& reports, const Completion& done) {
        for (const ProgressReport& report : reports)
            reportProgress(report.achievementId, report.percent, done);
    }
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId, Completion done) = 0;

    virtual void showAchievementsUI() = 0;
    virtual void showLeaderboardUI() = 0;

    // What the screens show: every achievement reported so far (by id) and every leaderboard with
    // the scores kept for it (by id).
    virtual std::vector<Achievement> achievements() const = 0;
    virtual std::vector<Leaderboard> leaderboards() const = 0;

    // Who draws the screens in the game, for as long as `lifetime` lives (a component's lifetime()).
    void setPresenter(Presenter presenter, std::weak_ptr<void> lifetime) {
        presenter_ = std::move(presenter);
        presenterLifetime_ = std::move(lifetime);
    }

protected:
    // Asks the presenter to show a screen; false when there is none (or it is gone).
    bool present(Screen screen) const {
        if (!presenter_ || presenterLifetime_.expired()) return false;
        presenter_(screen);
        return true;
    }

private:
    Presenter presenter_;
    std::weak_ptr<void> presenterLifetime_;
};

}  // namespace engine
