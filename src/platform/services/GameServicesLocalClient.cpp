/*
 * Answers game service calls from a local store, with no server involved. Progress and scores go
 * to store_, and its answer is passed to the caller's completion before the method returns.
 * Signing in depends only on initialise() having run first, while reports are recorded regardless.
 */
#include "platform/services/GameServicesLocalClient.h"

#include "platform/system/Log.h"

namespace engine {

namespace {

// An empty folder must stay an empty path, the store's sign for memory only; joined with the file
// name it would become a relative file in the working directory.
std::filesystem::path storeFileIn(const std::filesystem::path& dataFolder) {
    return dataFolder.empty() ? std::filesystem::path() : dataFolder / GameServicesStore::FileName;
}

}  // namespace

GameServicesLocalClient::GameServicesLocalClient(const std::filesystem::path& dataFolder)
    : store_(storeFileIn(dataFolder)) {}

void GameServicesLocalClient::initialise(const Configuration& configuration) {
    configuration_ = configuration;
    initialised_ = true;
}

void GameServicesLocalClient::authenticate(Completion done) {
    // The local player needs no account: signing in works once the client is initialised.
    authenticated_ = initialised_;
    tell(done, authenticated_);
}

void GameServicesLocalClient::reportProgress(const std::string& achievementId, double percent,
                                             Completion done) {
    tell(done, store_.recordProgress(achievementId, percent));
}

void GameServicesLocalClient::reportProgressTogether(const std::vector<ProgressReport>& reports,
                                                     const Completion& done) {
    // The whole batch is recorded before the first completion runs; then done is called once per
    // report, in order.
    for (const bool answer : store_.recordProgressTogether(reports)) tell(done, answer);
}

void GameServicesLocalClient::reportScore(std::int64_t score, const std::string& leaderboardId,
                                          Completion done) {
    tell(done, store_.recordScore(leaderboardId, score));
}

void GameServicesLocalClient::showAchievementsUI() {
    if (!present(Screen::Achievements)) Log::line("game services: no screen to show the achievements on");
}

void GameServicesLocalClient::showLeaderboardUI() {
    if (!present(Screen::Leaderboards)) Log::line("game services: no screen to show the leaderboards on");
}

void GameServicesLocalClient::tell(const Completion& done, bool success) {
    if (done) done(success);
}

}  // namespace engine
