#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace holdfast {
class AutoplayReport;
}

namespace soaktest {

// What must hold after every run of a long session, checked on the main screen once the run's
// coins are in: the balance is what the bot's ledger says, statistics never shrink and the run
// count grows by one, and the profile file reads back as the live profile under the digest on
// record. Each broken rule is kept as one line naming the run.
class SoakAudit {
public:
    explicit SoakAudit(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

    // A new process (or a rebuilt scene) begins with the profile it loaded and a fresh ledger:
    // the loaded profile must be the live one the last session left.
    void beginSession(std::int64_t runsSoFar);
    // After a run, from the session's ledger.
    void afterRun(const holdfast::AutoplayReport& session, std::int64_t runsSoFar);

    const std::vector<std::string>& failures() const { return failures_; }

private:
    void fail(std::int64_t run, const std::string& what);
    void checkCoins(const holdfast::AutoplayReport& session, const nlohmann::json& live, std::int64_t run);
    void checkGrowth(const nlohmann::json& live, std::int64_t run);
    void checkFile(const nlohmann::json& live, std::int64_t run);

    std::filesystem::path dataFolder_;
    nlohmann::json previous_;  // the live profile after the last check
    nlohmann::json sessionStart_;
    std::int64_t sessionRuns_ = 0;  // runs finished before this session
    std::vector<std::string> failures_;
};

}  // namespace soaktest
