#include "services/PlayGamesScript.h"

#include "platform/EventLog.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace holdfast {

engine::Services* PlayGamesScript::services_ = nullptr;

namespace {

engine::EventLog* eventsOf(engine::Services* services) {
    return services != nullptr ? services->events : nullptr;
}

}  // namespace

void PlayGamesScript::OnCreate() {
    services_ = &scene().services();
}

void PlayGamesScript::Start() {
    engine::Log::line("game services: signing the player in");
}

void PlayGamesScript::UnlockAchievement(const std::string& id, double progress) {
    if (engine::EventLog* events = eventsOf(services_))
        events->emit("achievement", {{"id", id}, {"progress", progress}});
}

void PlayGamesScript::AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score) {
    if (engine::EventLog* events = eventsOf(services_))
        events->emit("leaderboard", {{"id", leaderboardId}, {"score", score}});
}

void PlayGamesScript::ShowAchievementsUI() {
    engine::Log::line("game services: achievements screen");
}

void PlayGamesScript::ShowLeaderboardUI() {
    engine::Log::line("game services: leaderboards screen");
}

void PlayGamesScript::resetStatics() {
    services_ = nullptr;
}

const engine::OperationTable& PlayGamesScript::operations() const {
    static const engine::OperationTable table = [] {
        engine::OperationTable built;
        built.addOperation("ShowAchievementsUI",
                           [](engine::Component&, const engine::Argument&) { ShowAchievementsUI(); });
        built.addOperation("ShowLeaderboardUI",
                           [](engine::Component&, const engine::Argument&) { ShowLeaderboardUI(); });
        return built;
    }();
    return table;
}

}  // namespace holdfast
