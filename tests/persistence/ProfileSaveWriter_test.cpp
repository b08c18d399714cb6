/*
 * Checks how the save writer orders, merges and reports profile records, both on a background
 * thread and in AtOnce mode, with and without a storage sync. Records pass from submit to the
 * store function given at construction, then to the sync if there is one, and come back as reports
 * through takeReports. HeldStore stands in for the real store and can stop a write midway, while
 * LaterStorage lets a test decide when a sync ends and how. Together they fix the timing, so no
 * test depends on sleeping or on thread speed.
 */
#include "persistence/ProfileSaveWriter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "LaterStorage.h"
#include "platform/system/Log.h"

namespace {

using holdfast::ProfileSaveWriter;
using Record = ProfileSaveWriter::Record;
using Report = ProfileSaveWriter::Report;

// The single byte is the record's identity: it is what shows up later in HeldStore's written list.
Record recordOf(std::uint8_t value) {
    Record record;
    record.bytes = {value};
    return record;
}

// A store that writes into memory and can be held at the door, so that a test knows which record is
// being written while it hands over more.
class HeldStore {
public:
    // The returned function keeps a pointer to this object, so the HeldStore must outlive the
    // writer. The fixture owns it and each writer is local to a test, which gives that order.
    ProfileSaveWriter::Store store() {
        return [this](Record& record) {
            std::unique_lock lock(mutex_);
            // Announced before waiting, so a test can learn that this record has been taken up
            // while its write is still held back.
            entered_ = true;
            changed_.notify_all();
            // The wait gives up the mutex while it sleeps, which is what allows release to take it
            // and clear holding_. With nothing held, it passes straight through.
            changed_.wait(lock, [this] { return !holding_; });
            written.push_back(record.bytes.at(0));
            threads.push_back(std::this_thread::get_id());
            engine::Log::line("wrote " + std::to_string(record.bytes.at(0)));
            Report report;
            // The report calls each record durable except the one with the failing value, which is
            // still noted as written.
            report.durable = record.bytes.at(0) != FailingValue;
            return report;
        };
    }
    // Call it before submitting the record to be stopped. Clearing entered_ makes waitForARecord
    // wait for a new arrival instead of returning because of an earlier one.
    void hold() {
        const std::lock_guard lock(mutex_);
        holding_ = true;
        entered_ = false;
    }
    // Waits until a record is at the door.
    void waitForARecord() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void release() {
        {
            // The inner scope unlocks the mutex before the notification, so a woken writer does
            // not run straight into a lock still held here.
            const std::lock_guard lock(mutex_);
            holding_ = false;
        }
        changed_.notify_all();
    }

    // Lies outside the values 1 to 9 that the other tests hand over, so no other record fails by
    // accident.
    static constexpr std::uint8_t FailingValue = 99;
    // Only read once the writer is idle or gone.
    std::vector<std::uint8_t> written;
    // Holds one entry for each written record: the thread that ran the store for it.
    std::vector<std::thread::id> threads;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool entered_ = false;
};

class ProfileSaveWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink refers to this fixture, so TearDown has to put the previous one back before the
        // fixture is destroyed.
        previousSink_ = engine::Log::setSink([this](std::string_view line) {
            sinkLines.emplace_back(line);
            sinkThreads.push_back(std::this_thread::get_id());
        });
    }
    void TearDown() override { engine::Log::setSink(previousSink_); }

    HeldStore held;
    std::vector<std::string> sinkLines;
    std::vector<std::thread::id> sinkThreads;

private:
    engine::Log::Sink previousSink_;
};

TEST_F(ProfileSaveWriterTest, RecordsHandedOverDuringAWriteCoalesceToTheNewest) {
    ProfileSaveWriter writer(ProfileSaveWriter::Mode::Background, held.store());
    held.hold();
    writer.submit(recordOf(1));
    // Without this wait, record 1 might still be queued when the others arrive and be replaced
    // like them. Once it has reached the store, it can no longer be dropped.
    held.waitForARecord();
    for (std::uint8_t value = 2; value <= 9; ++value) writer.submit(recordOf(value));
    EXPECT_TRUE(writer.busy());
    held.release();
    writer.waitUntilIdle();

    EXPECT_EQ(held.written, (std::vector<std::uint8_t>{1, 9})) << "the one in flight, then the newest";
    // Records 2 to 9 are eight in number and only 9 survives, so seven are merged away. The
    // request count still includes all nine.
    EXPECT_EQ(writer.coalesced(), 7u);
    EXPECT_EQ(writer.requests(), 9u);
    const std::vector<Report> reports = writer.takeReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].request, 1u);
    // The number tells which submit call a report answers. Records that were merged away get no
    // report of their own.
    EXPECT_EQ(reports[1].request, 9u);
    EXPECT_TRUE(reports[1].durable);
    EXPECT_TRUE(writer.takeReports().empty()) << "each report is taken once";
    EXPECT_FALSE(writer.busy());
    for (const std::thread::id thread : held.threads) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(ProfileSaveWriterTest, TheWritersLogLinesComeBackInItsReportsNotThroughTheSink) {
    ProfileSaveWriter writer(ProfileSaveWriter::Mode::Background, held.store());
    writer.submit(recordOf(HeldStore::FailingValue));
    writer.waitUntilIdle();

    EXPECT_TRUE(sinkLines.empty()) << "the sink belongs to the main thread";
    const std::vector<Report> reports = writer.takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].durable);
    // The store logs this line on the writer's thread. It is collected into the report, so the
    // main thread decides when to pass it on.
    EXPECT_EQ(reports[0].logLines, (std::vector<std::string>{"wrote 99"}));
}

TEST_F(ProfileSaveWriterTest, EndingWritesTheRecordStillWaiting) {
    {
        ProfileSaveWriter writer(ProfileSaveWriter::Mode::Background, held.store());
        held.hold();
        writer.submit(recordOf(1));
        held.waitForARecord();
        writer.submit(recordOf(2));
        // The store has to be released before the scope ends: the writer's destructor finishes
        // outstanding records and would otherwise wait for a write that cannot proceed.
        held.release();
    }
    EXPECT_EQ(held.written, (std::vector<std::uint8_t>{1, 2}));
}

TEST_F(ProfileSaveWriterTest, AtOnceEachRecordIsWrittenOnTheCallersThreadBeforeSubmitReturns) {
    ProfileSaveWriter writer(ProfileSaveWriter::Mode::AtOnce, held.store());
    for (std::uint8_t value = 1; value <= 3; ++value) {
        writer.submit(recordOf(value));
        // The values count up from 1, so after submitting record 2 exactly two must have been
        // written.
        EXPECT_EQ(held.written.size(), value);
    }
    EXPECT_EQ(held.written, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(writer.coalesced(), 0u);
    EXPECT_EQ(writer.takeReports().size(), 3u);
    for (const std::thread::id thread : held.threads) EXPECT_EQ(thread, std::this_thread::get_id());
    // Held for the report there too, so both modes hand lines over the same way.
    EXPECT_TRUE(sinkLines.empty());
}

TEST_F(ProfileSaveWriterTest, WithASyncARecordIsDurableOnlyOnceItsSyncEndedWell) {
    persistencetest::LaterStorage storage;
    ProfileSaveWriter writer(ProfileSaveWriter::Mode::Background, held.store(), &storage);
    writer.submit(recordOf(1));
    EXPECT_EQ(held.written, (std::vector<std::uint8_t>{1})) << "written at once";
    // Background mode was asked for, yet with a storage given the store runs on the caller's
    // thread.
    EXPECT_EQ(held.threads.at(0), std::this_thread::get_id());
    EXPECT_TRUE(writer.takeReports().empty()) << "not durable while its sync runs";
    EXPECT_TRUE(writer.busy());

    storage.end(true);
    const std::vector<Report> reports = writer.takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].durable);
    EXPECT_EQ(reports[0].request, 1u);
    EXPECT_FALSE(writer.busy());
}

TEST_F(ProfileSaveWriterTest, AFailedSyncReportsTheRecordNotDurableAndTheNextRecordSyncsAgain) {
    persistencetest::LaterStorage storage;
    ProfileSaveWriter writer(ProfileSaveWriter::Mode::AtOnce, held.store(), &storage);
    writer.submit(recordOf(1));
    // The store itself had reported success, so it is the failed sync alone that makes this record
    // not durable.
    storage.end(false);
    std::vector<Report> reports = writer.takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].durable);
    EXPECT_EQ(reports[0].logLines.back(), "profile save not kept: the storage could not sync it");

    writer.submit(recordOf(1));
    // The bytes equal those of the failed attempt, but the writer must not treat them as already
    // saved.
    EXPECT_EQ(storage.requests.size(), 2u) << "the same record is written and synced again";
    storage.end(true);
    reports = writer.takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].durable);
}

TEST_F(ProfileSaveWriterTest, RecordsHandedOverDuringASyncWaitForItAndCoalesceToTheNewest) {
    persistencetest::LaterStorage storage;
    ProfileSaveWriter writer(ProfileSaveWriter::Mode::AtOnce, held.store(), &storage);
    writer.submit(recordOf(1));
    for (std::uint8_t value = 2; value <= 5; ++value) writer.submit(recordOf(value));
    EXPECT_EQ(held.written, (std::vector<std::uint8_t>{1})) << "the folder does not change under a sync";
    EXPECT_EQ(storage.requests.size(), 1u);
    // Four records wait behind the first. Each newer one replaces the one before, so 2, 3 and 4
    // are dropped and 5 remains.
    EXPECT_EQ(writer.coalesced(), 3u);

    storage.end(true);
    std::vector<Report> reports = writer.takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].request, 1u);
    EXPECT_EQ(held.written, (std::vector<std::uint8_t>{1, 5})) << "the newest follows once the sync ended";
    EXPECT_EQ(storage.requests.size(), 2u);
    // Record 5 is written by now, but its own sync is still running, so the writer is not idle and
    // has no report for it yet.
    EXPECT_TRUE(writer.busy());

    storage.end(true);
    reports = writer.takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].request, 5u);
    EXPECT_TRUE(reports[0].durable);
}

TEST_F(ProfileSaveWriterTest, WaitingUntilIdleWaitsForTheSyncsOfEveryRecord) {
    persistencetest::LaterStorage storage;
    ProfileSaveWriter writer(ProfileSaveWriter::Mode::AtOnce, held.store(), &storage);
    writer.submit(recordOf(1));
    writer.submit(recordOf(2));
    // The second record can start only after the first one's sync, so this wait covers two syncs
    // in a row. The test never ends them itself.
    writer.waitUntilIdle();

    EXPECT_FALSE(storage.running());
    EXPECT_FALSE(writer.busy());
    EXPECT_EQ(held.written, (std::vector<std::uint8_t>{1, 2}));
    const std::vector<Report> reports = writer.takeReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].durable && reports[1].durable);
}

TEST_F(ProfileSaveWriterTest, ARecordThatCouldNotBeWrittenIsNotSynced) {
    persistencetest::LaterStorage storage;
    ProfileSaveWriter writer(ProfileSaveWriter::Mode::AtOnce, held.store(), &storage);
    writer.submit(recordOf(HeldStore::FailingValue));
    // A failed write leaves nothing to sync, so the report is ready at once instead of waiting for
    // the storage.
    EXPECT_TRUE(storage.requests.empty());
    const std::vector<Report> reports = writer.takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].durable);
}

}  // namespace
