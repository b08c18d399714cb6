/*
 * Checks the SQLite-backed store of achievements and scores, and the local client built on it,
 * against real files in a temporary folder. The fixture redirects the log into logLines, so a test
 * can demand silence or exactly one line about a problem. Tests of lasting records let one store
 * go out of scope and open a second on the same path, which shows what truly reached the disk.
 * Others lock, delete or damage the file first and check that reports still succeed and that
 * nothing is lost without a word.
 */
#include "platform/services/GameServicesStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/GameServicesLocalClient.h"
#include "platform/system/Log.h"
#include "platform/system/TempFolder.h"

namespace {

using engine::GameServicesClient;
using engine::GameServicesStore;

// Runs SQL on a database file the way another program would.
void writeWithSqlite(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, not the test that called it; it also keeps the
    // statement below from running on a database that did not open.
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed. Each line is copied into a string because the view need not stay
        // valid after the call.
        previousSink_ = engine::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override { engine::Log::setSink(previousSink_); }

    std::filesystem::path file() const { return folder / GameServicesStore::FileName; }
    std::filesystem::path damaged() const {
        return folder / (std::string(GameServicesStore::FileName) + ".damaged");
    }

    // The result points into the given list and is null when the id is absent. The caller must
    // keep the list alive for as long as it reads through the pointer.
    static const GameServicesClient::Achievement* find(
        const std::vector<GameServicesClient::Achievement>& list, const std::string& id) {
        for (const auto& achievement : list)
            if (achievement.id == id) return &achievement;
        return nullptr;
    }

    enginetest::TempFolder folder;
    std::vector<std::string> logLines;

private:
    engine::Log::Sink previousSink_;
};

// --- achievement progress ---

struct ProgressCase {
    // Each case is a series of reports for one achievement and the row they must leave behind. The
    // highest value wins, so 20, 50, 30 keeps 50, and an unlock at 100 survives a later 40. Values
    // are neither rounded nor clamped: 99.5 stays locked, 250 is kept as 250, and a lone -5 is
    // kept because the first report makes the row instead of competing with a zero.
    const char* name;
    std::vector<double> reports;
    double kept;
    bool unlocked;
};

class ProgressTest : public StoreTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, KeepsTheHighestReportAndUnlocksForGoodFromOneHundred) {
    GameServicesStore store(file());
    for (const double percent : GetParam().reports) store.recordProgress("achievement_x", percent);
    const auto achievements = store.achievements();  // a copy: kept must not outlive it
    const auto* kept = find(achievements, "achievement_x");
    ASSERT_NE(kept, nullptr);
    EXPECT_DOUBLE_EQ(kept->progress, GetParam().kept);
    EXPECT_EQ(kept->unlocked, GetParam().unlocked);
}

// The same reports made at one moment: the same row, and each answered as if made alone.
TEST_P(ProgressTest, ReportsTogetherKeepWhatTheyWouldKeepOneByOne) {
    GameServicesStore store(file());
    std::vector<GameServicesClient::ProgressReport> reports;
    std::vector<bool> alone;
    // A second file in the same folder, so the answers given one by one come from a store that has
    // not seen the joint reports.
    GameServicesStore single(folder / "single.db");
    for (const double percent : GetParam().reports) {
        reports.push_back({"achievement_x", percent});
        alone.push_back(single.recordProgress("achievement_x", percent));
    }
    // One answer for each report, in the order given, refused ones included: a report that is not
    // a number must keep its place in the list, or the answers after it would belong to the wrong
    // reports.
    EXPECT_EQ(store.recordProgressTogether(reports), alone);
    const auto achievements = store.achievements();
    const auto* kept = find(achievements, "achievement_x");
    ASSERT_NE(kept, nullptr);
    EXPECT_DOUBLE_EQ(kept->progress, GetParam().kept);
    EXPECT_EQ(kept->unlocked, GetParam().unlocked);
    EXPECT_TRUE(logLines.empty());
}

INSTANTIATE_TEST_SUITE_P(Reports, ProgressTest,
                         ::testing::Values(ProgressCase{"RisingThenLower", {20.0, 50.0, 30.0}, 50.0, false},
                                           ProgressCase{"UnlockedThenLower", {100.0, 40.0}, 100.0, true},
                                           ProgressCase{"JustShort", {99.5}, 99.5, false},
                                           ProgressCase{"AboveOneHundredIsKept", {250.0}, 250.0, true},
                                           ProgressCase{
                                               "NotANumberIsIgnored", {std::nan(""), 10.0}, 10.0, false},
                                           ProgressCase{"Negative", {-5.0}, -5.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, IdsAreStoredAsTheyAreWrittenWhateverTheyHold) {
    GameServicesStore store(file());
    // The quote in this id would end a string literal if the id were pasted into the SQL text, and
    // the rest would run as a statement of its own. It must come back character for character.
    const std::string odd = "a'); DROP TABLE achievements; --";
    EXPECT_TRUE(store.recordProgress(odd, 12.0));
    EXPECT_TRUE(store.recordScore(odd, 7));
    // The list is a temporary here, which is enough because the pointer is only compared with
    // null.
    ASSERT_NE(find(store.achievements(), odd), nullptr);
    ASSERT_EQ(store.leaderboards().size(), 1u);
    EXPECT_EQ(store.leaderboards()[0].id, odd);
}

// --- leaderboards ---

TEST_F(StoreTest, EachLeaderboardKeepsItsBestScoresBestFirst) {
    GameServicesStore store(file());
    // Five more scores than a board keeps, reported in rising order, so each of the last five must
    // push out the lowest one: 1 to 5 go and 6 becomes the last.
    for (int score = 1; score <= GameServicesStore::ScoresKept + 5; ++score)
        store.recordScore("board_a", score);
    // The large score does not fit in 32 bits, so it would come back changed if it were narrowed
    // anywhere on the way. The repeated 40 must stay twice, since equal scores are separate
    // entries.
    for (const std::int64_t score : {40LL, 5'000'000'123LL, 40LL}) store.recordScore("board_b", score);

    const auto boards = store.leaderboards();
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0].id, "board_a");
    ASSERT_EQ(boards[0].scores.size(), static_cast<std::size_t>(GameServicesStore::ScoresKept));
    EXPECT_EQ(boards[0].scores.front(), GameServicesStore::ScoresKept + 5);
    EXPECT_EQ(boards[0].scores.back(), 6) << "the lowest five are dropped";
    EXPECT_EQ(boards[1].scores, (std::vector<std::int64_t>{5'000'000'123LL, 40, 40}));
}

// --- lasting ---

TEST_F(StoreTest, RecordsSurviveClosingAndReopening) {
    {
        // This store lives only inside the block, so it is closed before the next one opens the
        // same file.
        GameServicesStore store(file());
        store.recordProgress("achievement_play_1", 100.0);
        store.recordProgress("achievement_touch_100_blocks", 37.0);
        store.recordScore("leaderboard_valley", 55);
    }
    GameServicesStore reopened(file());
    const auto achievements = reopened.achievements();
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_TRUE(find(achievements, "achievement_play_1")->unlocked);
    EXPECT_DOUBLE_EQ(find(achievements, "achievement_touch_100_blocks")->progress, 37.0);
    ASSERT_EQ(reopened.leaderboards().size(), 1u);
    EXPECT_EQ(reopened.leaderboards()[0].scores, std::vector<std::int64_t>{55});
    EXPECT_TRUE(logLines.empty());
}

// Another program takes the database's write lock for half a second, as a backup or a look with
// the sqlite shell would: the reports made meanwhile wait for it instead of being lost.
TEST_F(StoreTest, ReportsWaitForAnotherProgramsLockInsteadOfBeingLost) {
    GameServicesStore store(file());
    // Creates the file and its contents before the other connection takes the lock, so the later
    // reports test waiting alone and not the first opening.
    ASSERT_TRUE(store.recordScore("leaderboard_valley", 1));
    std::promise<void> locked;
    std::thread other([&] {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().string().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        // Signalled only once the lock is held. Without this the main thread could finish its
        // reports before the lock was taken, and the test would pass without any waiting.
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    });
    locked.get_future().wait();
    // The first of these meets the lock and must block until the COMMIT releases it; true means
    // that the score was recorded, not put aside.
    for (int score = 2; score <= 5; ++score) EXPECT_TRUE(store.recordScore("leaderboard_valley", score));
    other.join();
    ASSERT_EQ(store.leaderboards().size(), 1u);
    EXPECT_EQ(store.leaderboards()[0].scores, (std::vector<std::int64_t>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(logLines.empty());
}

// The file is deleted while the game runs: the next report notices, says so once, and the records
// of this run go to a new file that a later run finds.
TEST_F(StoreTest, AStoreRemovedWhileTheGameRunsIsStartedAgainWithItsRecords) {
    {
        GameServicesStore store(file());
        ASSERT_TRUE(store.recordProgress("achievement_play_1", 100.0));
        ASSERT_TRUE(store.recordScore("leaderboard_valley", 10));
        // SQLite may keep recent writes in the "-wal" file with its index in "-shm", so all three
        // names are removed. Removing a name that does not exist is no error here. On POSIX
        // systems the store's open handle would still accept writes to the deleted file, so
        // success from SQLite alone does not show that a record will last.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file().string() + suffix);
        ASSERT_TRUE(store.recordScore("leaderboard_valley", 20));
        // A second report after the loss: it must go to the new file quietly, which is why exactly
        // one log line is expected.
        ASSERT_TRUE(store.recordScore("leaderboard_valley", 30));
        EXPECT_EQ(logLines.size(), 1u);
        ASSERT_FALSE(logLines.empty());
        EXPECT_NE(logLines[0].find("was removed or replaced"), std::string::npos) << logLines[0];
    }
    GameServicesStore later(file());
    ASSERT_EQ(later.leaderboards().size(), 1u);
    // The 10 was recorded before the file was removed, so it can only be here if the store wrote
    // its held records into the new file.
    EXPECT_EQ(later.leaderboards()[0].scores, (std::vector<std::int64_t>{30, 20, 10}));
    ASSERT_EQ(later.achievements().size(), 1u);
    EXPECT_TRUE(later.achievements()[0].unlocked);
}

// Reports made together, some already held, on a store removed meanwhile: every one reaches the file
// a later run opens.
TEST_F(StoreTest, ReportsTogetherReachTheFileWhateverHappenedToItBefore) {
    {
        GameServicesStore store(file());
        ASSERT_TRUE(store.recordProgress("achievement_touch_100_blocks", 3.0));
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file().string() + suffix);
        // The batch mixes a value already held, a new id, a higher value for an id used earlier in
        // the same batch, and a new id at zero. Three rows must result, with 100_blocks at 4, the
        // highest of 3, 3 and 4, and the zero report still making a row.
        const std::vector<GameServicesClient::ProgressReport> reports{{"achievement_touch_100_blocks", 3.0},
                                                                      {"achievement_touch_200_blocks", 1.0},
                                                                      {"achievement_touch_100_blocks", 4.0},
                                                                      {"achievement_touch_400_blocks", 0.0}};
        EXPECT_EQ(store.recordProgressTogether(reports), (std::vector<bool>{true, true, true, true}));
        // Sent again, the batch raises nothing, yet each answer is still true: true means that the
        // report was accepted, not that it changed a value.
        EXPECT_EQ(store.recordProgressTogether(reports), (std::vector<bool>{true, true, true, true}));
    }
    GameServicesStore later(file());
    const auto achievements = later.achievements();
    ASSERT_EQ(achievements.size(), 3u);
    EXPECT_DOUBLE_EQ(find(achievements, "achievement_touch_100_blocks")->progress, 4.0);
    EXPECT_DOUBLE_EQ(find(achievements, "achievement_touch_200_blocks")->progress, 1.0);
    EXPECT_DOUBLE_EQ(find(achievements, "achievement_touch_400_blocks")->progress, 0.0);
}

// --- damaged files ---

struct DamageCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases cannot capture; all they need arrives
    // through the path.
    void (*damage)(const std::filesystem::path& file);
};

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read or opened straight afterwards.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsSetAsideWithOneLogLineAndAFreshStoreTakesItsPlace) {
    GetParam().damage(file());
    // Read after the damage and before any repair, to be compared with the file that was set
    // aside.
    const std::string before = enginetest::TempFolder::read(file());
    {
        GameServicesStore store(file());
        EXPECT_EQ(store.file(), file()) << "the fresh store is on disk again";
        EXPECT_TRUE(store.achievements().empty());
        EXPECT_TRUE(store.recordProgress("achievement_ice", 100.0));
    }
    // The count covers the whole run so far, including anything logged while the damage was being
    // made, so the damage functions must not cause log lines themselves.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("damaged"), std::string::npos) << logLines[0];
    ASSERT_TRUE(std::filesystem::exists(damaged()));
    EXPECT_TRUE(enginetest::TempFolder::read(damaged()) == before) << "kept as it was found";

    // Forgets the line about the damage, so that the next check proves the replacement store opens
    // without complaint.
    logLines.clear();
    GameServicesStore reopened(file());
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(reopened.achievements().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"NotADatabase",
                   [](const std::filesystem::path& file) { writeBytes(file, "no database here\n"); }},
        DamageCase{"CutShort",
                   [](const std::filesystem::path& file) {
                       {
                           GameServicesStore store(file);
                           // The 300 ids alone hold 4390 characters, so the whole file is longer
                           // than the 4096 bytes kept below and the cut really removes records.
                           for (int i = 0; i < 300; ++i)
                               store.recordScore("leaderboard_" + std::to_string(i), i);
                       }
                       // With the side files gone, SQLite cannot restore the missing pages from
                       // them. The part that is kept still starts with a valid header, so unlike
                       // the plain text case this file looks like a database at first.
                       std::filesystem::remove(file.string() + "-wal");
                       std::filesystem::remove(file.string() + "-shm");
                       const std::string whole = enginetest::TempFolder::read(file);
                       writeBytes(file, whole.substr(0, 4096));
                   }},
        DamageCase{"AnotherLayout",
                   [](const std::filesystem::path& file) {
                       // A sound SQLite file whose achievements table has other columns: opening
                       // it succeeds, and only a look at the layout can show that it does not fit.
                       writeWithSqlite(
                           file,
                           "CREATE TABLE achievements(name TEXT); INSERT INTO achievements VALUES('x');");
                   }},
        DamageCase{
            "NewerLayout",
            [](const std::filesystem::path& file) { writeWithSqlite(file, "PRAGMA user_version=9;"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, AFolderThatCannotHoldTheStoreKeepsTheRecordsInMemory) {
    // SQLite creates a missing file but not missing folders, so this path cannot be opened. An
    // empty file() is how the store shows that its records live in memory only; reports are still
    // accepted, and the loss of the disk is logged once.
    GameServicesStore store(folder / "missing" / "folder" / GameServicesStore::FileName);
    EXPECT_TRUE(store.file().empty());
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(store.recordProgress("achievement_desert", 100.0));
    EXPECT_EQ(store.achievements().size(), 1u);
}

// --- the local client ---

TEST_F(StoreTest, TheLocalClientSignsInOnceInitialisedAndTellsEveryCompletion) {
    engine::GameServicesLocalClient client(folder.path());
    std::vector<bool> answers;
    const auto note = [&](bool success) { answers.push_back(success); };
    client.authenticate(note);
    client.initialise({});
    client.activate();
    client.authenticate(note);
    client.reportProgress("achievement_castle", 100.0, note);
    client.reportProgress("achievement_castle", std::nan(""), note);
    client.reportScore(12, "leaderboard_castle", note);
    // In call order: signing in before initialise fails, signing in after it succeeds, the full
    // progress is accepted, the value that is not a number is refused, and the score is accepted.
    // A refused report is still answered, so a caller never waits in vain.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, false, true}));
    EXPECT_TRUE(client.isAuthenticated());
    EXPECT_TRUE(client.isActive());
    EXPECT_TRUE(std::filesystem::exists(file()));
}

TEST_F(StoreTest, TheScreensGoToThePresenterForAsLongAsItLives) {
    engine::GameServicesLocalClient client({});
    std::vector<GameServicesClient::Screen> shown;
    {
        // The block holds the only lasting reference to this token, so the presenter counts as
        // gone when the block ends.
        auto lifetime = std::make_shared<int>(0);
        client.setPresenter([&](GameServicesClient::Screen screen) { shown.push_back(screen); }, lifetime);
        client.showLeaderboardUI();
        client.showAchievementsUI();
    }
    // The token has expired, so the presenter must not be called again: the list stays at two
    // screens, and a log line stands in for the third.
    client.showAchievementsUI();
    EXPECT_EQ(shown, (std::vector<GameServicesClient::Screen>{GameServicesClient::Screen::Leaderboards,
                                                              GameServicesClient::Screen::Achievements}));
    EXPECT_EQ(logLines.size(), 1u) << "no screen to show it on";
}

}  // namespace
