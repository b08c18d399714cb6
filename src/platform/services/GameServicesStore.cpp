/*
 * Keeps achievements and scores in an SQLite database and goes on working when its file turns out
 * unusable. Opening inspects the file, lays out the tables and prepares the statements; a file
 * judged damaged is set aside and replaced, and one that still cannot be used gives way to memory.
 * Each report first checks that the open file is still the one under its name, then writes through
 * the prepared statements. written_ remembers what went into the open database, so repeated
 * progress costs no write; it must be cleared when the database closes or a commit fails.
 */
#include "platform/services/GameServicesStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/system/Log.h"

namespace engine {

namespace {

constexpr const char* MemoryDatabase = ":memory:";

// A file whose user_version already equals Layout skips this script, so a changed table needs a
// new Layout number; inspect() then sets files of the old layout aside. scores has no key of its
// own: a new row gets an implicit rowid above those present, which serves to break ties.
constexpr const char* CreateTables =
    "CREATE TABLE IF NOT EXISTS achievements("
    "  id TEXT PRIMARY KEY NOT NULL,"
    "  progress REAL NOT NULL,"
    "  unlocked INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores("
    "  leaderboard TEXT NOT NULL,"
    "  score INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores(leaderboard, score DESC);";

// The highest progress stays; once unlocked, always unlocked.
constexpr const char* UpsertProgress =
    "INSERT INTO achievements(id, progress, unlocked) VALUES(?1, ?2, ?2 >= 100.0) "
    "ON CONFLICT(id) DO UPDATE SET progress = max(progress, excluded.progress), "
    "unlocked = (unlocked OR excluded.unlocked)";
constexpr const char* InsertScore = "INSERT INTO scores(leaderboard, score) VALUES(?1, ?2)";
// Keeps the best ?2 scores of leaderboard ?1 (the earlier of equal scores first).
constexpr const char* PruneScores =
    "DELETE FROM scores WHERE leaderboard = ?1 AND rowid NOT IN ("
    "  SELECT rowid FROM scores WHERE leaderboard = ?1 ORDER BY score DESC, rowid LIMIT ?2)";
constexpr const char* SelectAchievements = "SELECT id, progress, unlocked FROM achievements ORDER BY id";
constexpr const char* SelectScores =
    "SELECT leaderboard, score FROM scores ORDER BY leaderboard, score DESC, rowid";

// Errors that say the file is not a usable database of ours, rather than that it cannot be reached.
bool meansDamaged(int code) {
    // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, gives 267 & 255 = 11, which is
    // SQLITE_CORRUPT.
    const int primary = code & 0xff;
    // Codes such as SQLITE_BUSY, SQLITE_CANTOPEN or SQLITE_FULL are left out: they say nothing
    // against the file's contents, so on opening it stays where it is and the run falls back to
    // memory.
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH || primary == SQLITE_CONSTRAINT;
}

std::string messageOf(sqlite3* database, int code) {
    return database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
}

std::string textColumn(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    if (!text || bytes <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

// Runs a statement that answers one row and hands the row to `read`; SQLITE_OK, or what went wrong.
template <class Read>
int askOneRow(sqlite3* database, const char* sql, Read read) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(database, sql, -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(raw);
    // These questions must have an answer, so no row at all counts as a corrupt file.
    if (code != SQLITE_ROW) return code == SQLITE_DONE ? SQLITE_CORRUPT : code;
    read(raw);
    return SQLITE_OK;
}

// Puts a statement back to its unbound start when the scope ends, whatever happened.
class Rewind {
public:
    explicit Rewind(sqlite3_stmt* statement) : statement_(statement) {}
    Rewind(const Rewind&) = delete;
    Rewind& operator=(const Rewind&) = delete;
    ~Rewind() {
        // A statement that was stepped refuses new bindings until it is reset, and an unfinished
        // read would hold its lock on the database.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_;
};

void renameAside(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return;
    std::filesystem::path aside = file;
    aside += GameServicesStore::DamagedSuffix;
    std::filesystem::remove(aside, error);
    std::filesystem::rename(file, aside, error);
    if (error) std::filesystem::remove(file, error);  // never reopen the damaged file in place
}

}  // namespace

void GameServicesStore::CloseDatabase::operator()(sqlite3* database) const {
    sqlite3_close_v2(database);
}

void GameServicesStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

GameServicesStore::GameServicesStore(std::filesystem::path file) : file_(std::move(file)) {
    openOrRecover();
}

GameServicesStore::~GameServicesStore() = default;

// Tries the file, then a fresh file if the first was damaged, then memory. Both the constructor
// and followRemovedFile() come through here, so what was known of a previous database is forgotten
// first.
void GameServicesStore::openOrRecover() {
    opened_.reset();
    written_.clear();
    if (file_.empty()) {
        if (const auto failure = open({})) Log::line("game services: no store at all: " + failure->reason);
        return;
    }
    std::optional<OpenFailure> failure = open(file_);
    if (!failure) {
        opened_ = identityOf(file_);
        return;
    }
    if (failure->damaged) {
        // The connection has to let go of the file and its journals before they are renamed.
        close();
        setAside();
        Log::line("game services: the store '" + file_.string() + "' was damaged (" + failure->reason +
                  "); it is set aside as '" + file_.string() + DamagedSuffix + "' and a new one started");
        failure = open(file_);
        if (!failure) {
            opened_ = identityOf(file_);
            return;
        }
    }
    // The file cannot be used at all: this run keeps its records in memory.
    close();
    Log::line("game services: cannot use the store '" + file_.string() + "' (" + failure->reason +
              "); records are kept for this run only");
    // An empty path marks the store as memory only, which also keeps followRemovedFile() from
    // looking for a file again.
    file_.clear();
    open({});
}

std::optional<GameServicesStore::OpenFailure> GameServicesStore::open(const std::filesystem::path& file) {
    const bool onDisk = !file.empty();
    const std::string name = onDisk ? file.string() : MemoryDatabase;
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails; it carries the error text and
    // still has to be closed.
    database_.reset(raw);
    // Not marked damaged, so a file that cannot be opened is left untouched. Wrong contents only
    // show at the first read, in inspect().
    if (code != SQLITE_OK) return OpenFailure{messageOf(raw, code), false};
    // Another program reading or backing up the file holds it for a moment; a report waits for it.
    sqlite3_busy_timeout(raw, BusyTimeoutMilliseconds);
    return prepareLayout(onDisk);
}

std::optional<GameServicesStore::OpenFailure> GameServicesStore::prepareLayout(bool onDisk) {
    if (auto failure = inspect()) return failure;
    sqlite3* db = database_.get();
    // Write-ahead logging with normal syncing: a report costs no flush to the disk, and a killed
    // process loses at most the last reports, never the file.
    // A store already laid out is left as it is: laying it out again writes and syncs it at every boot.
    int version = 0;
    if (const int code = askOneRow(db, "PRAGMA user_version",
                                   [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); });
        code != SQLITE_OK)
        return failureOf(code);
    // A new file answers version 0 and gets the tables and then user_version 1; a file at version
    // 1 gets an empty layout.
    const std::string layout =
        version == Layout ? std::string()
                          : std::string(CreateTables) + "PRAGMA user_version=" + std::to_string(Layout) + ";";
    // The journal mode is stored in the file, but synchronous belongs to the connection and has to
    // be set at each opening.
    const std::string setup =
        std::string(onDisk ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;" : "") + layout;
    if (const int code = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK)
        return failureOf(code);

    const std::pair<Statement*, const char*> statements[] = {
        {&upsertProgress_, UpsertProgress},
        {&insertScore_, InsertScore},
        {&pruneScores_, PruneScores},
        {&selectAchievements_, SelectAchievements},
        {&selectScores_, SelectScores},
        {&begin_, "BEGIN"},
        {&commit_, "COMMIT"},
    };
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        statement->reset(raw);
        if (code != SQLITE_OK) return failureOf(code);
    }
    return std::nullopt;
}

std::optional<GameServicesStore::OpenFailure> GameServicesStore::inspect() const {
    sqlite3* db = database_.get();
    // The first read of the file tells whether it is a database at all.
    int version = 0;
    int code = askOneRow(db, "PRAGMA user_version",
                         [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); });
    if (code != SQLITE_OK) return failureOf(code);
    if (version > Layout) return OpenFailure{"written by a newer layout " + std::to_string(version), true};

    std::string verdict;
    code = askOneRow(db, "PRAGMA quick_check", [&](sqlite3_stmt* row) { verdict = textColumn(row, 0); });
    if (code != SQLITE_OK) return failureOf(code);
    if (verdict != "ok") return OpenFailure{"integrity check: " + verdict, true};

    // A database of something else is left as it was found, never written into.
    int tables = 0;
    code = askOneRow(db, "SELECT count(*) FROM sqlite_master",
                     [&](sqlite3_stmt* row) { tables = sqlite3_column_int(row, 0); });
    if (code != SQLITE_OK) return failureOf(code);
    // sqlite_master lists indexes as well as tables. A new file has version 0 and count 0 and
    // passes; a foreign one with version 0 and 3 entries is rejected; version 1 passes with its
    // tables.
    if (tables > 0 && version != Layout) return OpenFailure{"tables of another layout", true};
    return std::nullopt;
}

GameServicesStore::OpenFailure GameServicesStore::failureOf(int code) const {
    return {messageOf(database_.get(), code), meansDamaged(code)};
}

void GameServicesStore::close() {
    written_.clear();
    upsertProgress_.reset();
    insertScore_.reset();
    pruneScores_.reset();
    selectAchievements_.reset();
    selectScores_.reset();
    begin_.reset();
    commit_.reset();
    database_.reset();
}

void GameServicesStore::setAside() const {
    renameAside(file_);
    // The journal files belong to the damaged database; a new one must not pick them up.
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = file_;
        side += journal;
        renameAside(side);
    }
}

// Steps once, which completes a write; the caller's Rewind resets the statement afterwards. Only
// the first failure is logged, as a failing disk would otherwise add a line per report.
bool GameServicesStore::run(sqlite3_stmt* statement, const char* what) {
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE || code == SQLITE_ROW) return true;
    if (!failureLogged_) {
        failureLogged_ = true;
        Log::line(std::string("game services: could not record ") + what + ": " +
                  messageOf(database_.get(), code));
    }
    return false;
}

// Device and inode together name a file whatever its path, so a file deleted and created again
// under the same name is told apart from the one still open.
std::optional<GameServicesStore::FileIdentity> GameServicesStore::identityOf(
    const std::filesystem::path& file) {
    struct stat status {};
    if (file.empty() || ::stat(file.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{static_cast<unsigned long long>(status.st_dev),
                        static_cast<unsigned long long>(status.st_ino)};
}

void GameServicesStore::followRemovedFile() {
    // A missing file has no identity, which differs from opened_ and so counts as removed. A store
    // in memory has nothing to follow.
    if (file_.empty() || !opened_ || identityOf(file_) == opened_) return;
    // The open database is all that is left of the removed file: its records go to the new one.
    const auto heldAchievements = achievements();
    const auto heldLeaderboards = leaderboards();
    Log::line("game services: the store '" + file_.string() +
              "' was removed or replaced while the game ran; its records go to a new one");
    close();
    openOrRecover();
    // The insert methods are used directly, as the record methods would call back into this one.
    // Progress alone restores the unlocked state, because an unlocked row holds 100 or more. A
    // usable store found in place is merged into, not emptied.
    for (const auto& achievement : heldAchievements) insertProgress(achievement.id, achievement.progress);
    // Equal scores arrive oldest first, so inserting in this order keeps their ranking.
    for (const auto& board : heldLeaderboards)
        for (const std::int64_t score : board.scores) insertScore(board.id, score);
}

bool GameServicesStore::recordProgress(const std::string& achievementId, double percent) {
    followRemovedFile();
    // Every block press reports the same progress again: a report the row already holds costs no
    // transaction.
    if (holdsProgress(achievementId, percent)) return true;
    return insertProgress(achievementId, percent);
}

std::vector<bool> GameServicesStore::recordProgressTogether(
    const std::vector<GameServicesClient::ProgressReport>& reports) {
    followRemovedFile();
    std::vector<bool> answers;
    // Positions in answers that depend on the commit. With a already held and b new, answers is
    // {true, true} and written is {1}; a failed commit turns the answers into {true, false}.
    std::vector<std::size_t> written;
    bool inTransaction = false;
    for (const auto& report : reports) {
        if (holdsProgress(report.achievementId, report.percent)) {
            answers.push_back(true);
            continue;
        }
        // A block press reports every touch achievement: their writes share one transaction.
        if (!inTransaction && begin_) {
            // BEGIN waits for the first report that needs a write, so a batch of known progress
            // opens no transaction. If it fails, each insert commits by itself.
            const Rewind rewind(begin_.get());
            inTransaction = run(begin_.get(), "an achievement");
        }
        answers.push_back(insertProgress(report.achievementId, report.percent));
        if (answers.back()) written.push_back(answers.size() - 1);
    }
    if (inTransaction && !commit())
        for (const std::size_t index : written) answers[index] = false;
    return answers;
}

bool GameServicesStore::commit() {
    sqlite3_stmt* statement = commit_.get();
    const Rewind rewind(statement);
    // A write that failed may have taken the whole transaction back with it.
    if (sqlite3_get_autocommit(database_.get()) == 0 && run(statement, "an achievement")) return true;
    // sqlite3_get_autocommit answers 0 while a transaction is open. A COMMIT that failed, say
    // because the file is busy, leaves it open, and the next BEGIN would fail inside it, so it is
    // rolled back.
    if (sqlite3_get_autocommit(database_.get()) == 0)
        sqlite3_exec(database_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    written_.clear();  // what this store believes the rows hold is no longer known
    return false;
}

// written_ starts empty at each opening, so the first report of an achievement is written even if
// the row holds more. With 60 held, 40 is known and 70 is not; NaN compares false and goes on to
// insertProgress(), which refuses it.
bool GameServicesStore::holdsProgress(const std::string& achievementId, double percent) const {
    const auto held = written_.find(achievementId);
    if (held == written_.end()) return false;
    return percent <= held->second.progress && (percent < 100.0 || held->second.unlocked);
}

bool GameServicesStore::recordScore(const std::string& leaderboardId, std::int64_t score) {
    followRemovedFile();
    return insertScore(leaderboardId, score);
}

bool GameServicesStore::insertProgress(const std::string& achievementId, double percent) {
    // SQLite would bind NaN as NULL, which the NOT NULL column rejects.
    if (!upsertProgress_ || std::isnan(percent)) return false;
    sqlite3_stmt* statement = upsertProgress_.get();
    const Rewind rewind(statement);
    sqlite3_bind_text(statement, 1, achievementId.data(), static_cast<int>(achievementId.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_double(statement, 2, percent);
    if (!run(statement, "an achievement")) return false;
    const auto [held, first] = written_.try_emplace(achievementId, HeldProgress{percent, false});
    // Mirrors the max and OR of the statement: 60 then 100 gives 100 and unlocked, and a later 20
    // changes nothing. A row from an earlier run may hold more than this entry, which costs a
    // spare write but loses nothing.
    held->second.progress = std::max(held->second.progress, percent);
    held->second.unlocked = held->second.unlocked || percent >= 100.0;
    return true;
}

bool GameServicesStore::insertScore(const std::string& leaderboardId, std::int64_t score) {
    if (!insertScore_ || !pruneScores_) return false;
    const int idBytes = static_cast<int>(leaderboardId.size());
    {
        sqlite3_stmt* statement = insertScore_.get();
        const Rewind rewind(statement);
        sqlite3_bind_text(statement, 1, leaderboardId.data(), idBytes, SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement, 2, score);
        if (!run(statement, "a score")) return false;
    }
    sqlite3_stmt* statement = pruneScores_.get();
    const Rewind rewind(statement);
    sqlite3_bind_text(statement, 1, leaderboardId.data(), idBytes, SQLITE_TRANSIENT);
    // With 100 scores kept, the 101st insert drops the lowest, and that may be the score just
    // added; the answer is still true. Among equal scores the newest goes first.
    sqlite3_bind_int(statement, 2, ScoresKept);
    return run(statement, "a score");
}

std::vector<GameServicesClient::Achievement> GameServicesStore::achievements() const {
    std::vector<GameServicesClient::Achievement> found;
    if (!selectAchievements_) return found;
    sqlite3_stmt* statement = selectAchievements_.get();
    const Rewind rewind(statement);
    while (sqlite3_step(statement) == SQLITE_ROW)
        found.push_back({textColumn(statement, 0), sqlite3_column_double(statement, 1),
                         sqlite3_column_int(statement, 2) != 0});
    return found;
}

std::vector<GameServicesClient::Leaderboard> GameServicesStore::leaderboards() const {
    std::vector<GameServicesClient::Leaderboard> found;
    if (!selectScores_) return found;
    sqlite3_stmt* statement = selectScores_.get();
    const Rewind rewind(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string id = textColumn(statement, 0);
        // This relies on the rows coming sorted by board: (a, 90), (a, 50), (b, 70) give a with 90
        // and 50, then b with 70.
        if (found.empty() || found.back().id != id) found.push_back({std::move(id), {}});
        found.back().scores.push_back(sqlite3_column_int64(statement, 1));
    }
    return found;
}

}  // namespace engine
