#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/GameServicesClient.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The local game service's records in one SQLite database: each achievement's highest reported
// progress and whether it is unlocked, and each leaderboard's best scores. Every statement is
// prepared once with parameters. A file that is not a database of this layout (damaged, cut short,
// written by something else) is renamed with DamagedSuffix and a fresh one takes its place, with
// one log line; when no file can be used at all, the records live in memory for this run. Another
// program holding the file briefly is waited for (BusyTimeoutMilliseconds); a file removed or
// replaced while the game runs is noticed at the next report, logged, and a new file takes the
// records this run still holds.
class GameServicesStore {
public:
    static constexpr int BusyTimeoutMilliseconds = 5000;
    static constexpr const char* FileName = "gameservices.db";
    static constexpr const char* DamagedSuffix = ".damaged";
    static constexpr int ScoresKept = 100;  // per leaderboard, best first; lower ones are dropped
    static constexpr int Layout = 1;        // the database's user_version for the tables below

    // An empty path keeps the records in memory only.
    explicit GameServicesStore(std::filesystem::path file);
    GameServicesStore(const GameServicesStore&) = delete;
    GameServicesStore& operator=(const GameServicesStore&) = delete;
    ~GameServicesStore();

    // Keeps the higher of the stored and the reported progress; unlocked from the first report of
    // 100 or more, for good. False when nothing was recorded (not a number, or the database failed).
    bool recordProgress(const std::string& achievementId, double percent);
    // Several reports made at one moment, each recorded as recordProgress would, in one transaction;
    // the answer for each, in order.
    std::vector<bool> recordProgressTogether(const std::vector<GameServicesClient::ProgressReport>& reports);
    // Adds a score to the leaderboard's list. False when the database failed.
    bool recordScore(const std::string& leaderboardId, std::int64_t score);

    // Every achievement recorded, by id; every leaderboard with its scores, by id.
    std::vector<GameServicesClient::Achievement> achievements() const;
    std::vector<GameServicesClient::Leaderboard> leaderboards() const;

    // The file the records are in; empty while they live in memory.
    const std::filesystem::path& file() const { return file_; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* database) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    // Why the database at file_ (or in memory) cannot be used, with whether the file itself is at fault.
    struct OpenFailure {
        std::string reason;
        bool damaged = false;
    };

    void openOrRecover();
    std::optional<OpenFailure> open(const std::filesystem::path& file);
    // Checks the database found, then makes the tables and prepares the statements.
    std::optional<OpenFailure> prepareLayout(bool onDisk);
    std::optional<OpenFailure> inspect() const;
    OpenFailure failureOf(int code) const;
    void close();
    void setAside() const;
    bool run(sqlite3_stmt* statement, const char* what);
    // Where the open file is on its device; nothing for a store in memory.
    struct FileIdentity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    static std::optional<FileIdentity> identityOf(const std::filesystem::path& file);
    // Before a report: if the file under the store's name is no longer the one open, starts a new
    // one holding every record of the old.
    void followRemovedFile();
    bool insertProgress(const std::string& achievementId, double percent);
    // Whether the open database already holds this progress, as far as this store wrote it.
    bool holdsProgress(const std::string& achievementId, double percent) const;
    bool insertScore(const std::string& leaderboardId, std::int64_t score);
    // Ends a transaction the reports of one moment were written in; false when they were not kept.
    bool commit();

    std::filesystem::path file_;
    Database database_;  // first, so the statements are finalised before it closes
    Statement upsertProgress_;
    Statement insertScore_;
    Statement pruneScores_;
    Statement selectAchievements_;
    Statement selectScores_;
    Statement begin_;
    Statement commit_;
    std::optional<FileIdentity> opened_;  // the file the database was opened from
    // What each achievement's row holds after this store's last write to it in the open database.
    struct HeldProgress {
        double progress = 0.0;
        bool unlocked = false;
    };
    std::map<std::string, HeldProgress, std::less<>> written_;
    bool failureLogged_ = false;
};

}  // namespace engine
