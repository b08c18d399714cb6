/*
 * Passes achievements, scores and requests for the service's screens from static functions to the
 * scene's game-service client. Those functions share one static pointer to the services, which
 * OnCreate or useServices must set first; until then reports vanish and the screen requests only
 * log a line. A report goes to the event log before the client, so it is recorded even where no
 * client exists. The snapshot reads back what the client holds, not what was logged.
 */
#include "services/PlayGamesScript.h"

#include <nlohmann/json.hpp>

#include "platform/automation/Automation.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/services/GameServicesClient.h"
#include "platform/system/EventLog.h"
#include "platform/system/Log.h"

namespace holdfast {

engine::Services* PlayGamesScript::services_ = nullptr;

namespace {

// Reports are fire-and-forget: the answer changes nothing.
void ignoreAnswer(bool) {}

// Null when there are no services yet or they carry no event log, so callers need a single test.
engine::EventLog* eventsOf(engine::Services* services) {
    return services != nullptr ? services->events : nullptr;
}

}  // namespace

// Looked up afresh at each call instead of being cached, so a client replaced in the services is
// picked up at once.
engine::GameServicesClient* PlayGamesScript::client() {
    return services_ != nullptr ? services_->gameServices : nullptr;
}

void PlayGamesScript::OnCreate() {
    services_ = &scene().services();
    // The callback captures nothing because snapshot() is static; lifetime() ties the registration
    // to this component.
    if (engine::Automation* automation = services_->automation)
        automation->snapshot.add(
            "gameServices", [] { return snapshot(); }, lifetime());
}

void PlayGamesScript::Start() {
    engine::GameServicesClient* service = client();
    if (service == nullptr) {
        engine::Log::line("game services: no client; the player stays signed out");
        return;
    }
    const engine::GameServicesClient::Configuration configuration{};
    service->initialise(configuration);
    service->activate();
    service->authenticate(ignoreAnswer);
}

// Values are passed on as given, with no clamping to 0 to 100 and no check for repeats.
void PlayGamesScript::UnlockAchievement(const std::string& id, double progress) {
    if (engine::EventLog* events = eventsOf(services_))
        events->emit("achievement", {{"id", id}, {"progress", progress}});
    if (engine::GameServicesClient* service = client()) service->reportProgress(id, progress, ignoreAnswer);
}

// The log gets one event per entry, while the client gets the whole list in a single call. An
// empty list logs nothing but still reaches the client.
void PlayGamesScript::UnlockAchievements(
    const std::vector<engine::GameServicesClient::ProgressReport>& reports) {
    if (engine::EventLog* events = eventsOf(services_))
        for (const auto& report : reports)
            events->emit("achievement", {{"id", report.achievementId}, {"progress", report.percent}});
    if (engine::GameServicesClient* service = client())
        service->reportProgressTogether(reports, ignoreAnswer);
}

void PlayGamesScript::AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score) {
    if (engine::EventLog* events = eventsOf(services_))
        events->emit("leaderboard", {{"id", leaderboardId}, {"score", score}});
    if (engine::GameServicesClient* service = client())
        service->reportScore(score, leaderboardId, ignoreAnswer);
}

void PlayGamesScript::ShowAchievementsUI() {
    if (engine::GameServicesClient* service = client())
        service->showAchievementsUI();
    else
        engine::Log::line("game services: no client to show the achievements");
}

void PlayGamesScript::ShowLeaderboardUI() {
    if (engine::GameServicesClient* service = client())
        service->showLeaderboardUI();
    else
        engine::Log::line("game services: no client to show the leaderboards");
}

nlohmann::json PlayGamesScript::snapshot() {
    const engine::GameServicesClient* service = client();
    // Becomes a JSON null, which tells a missing client apart from a signed-out player, who still
    // gets an object.
    if (service == nullptr) return nullptr;
    // Starting from object() makes an empty collection appear as {} and not as null.
    nlohmann::json achievements = nlohmann::json::object();
    for (const auto& achievement : service->achievements())
        achievements[achievement.id] = {{"progress", achievement.progress},
                                        {"unlocked", achievement.unlocked}};
    nlohmann::json leaderboards = nlohmann::json::object();
    for (const auto& board : service->leaderboards()) leaderboards[board.id] = board.scores;
    return {{"signedIn", service->isAuthenticated()},
            {"achievements", achievements},
            {"leaderboards", leaderboards}};
}

// From here on reports reach neither the log nor a client until services are set again.
void PlayGamesScript::resetStatics() {
    services_ = nullptr;
}

const engine::OperationTable& PlayGamesScript::operations() const {
    // Built once, on the first call. The lambdas ignore the component they receive because the
    // functions behind them are static.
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
