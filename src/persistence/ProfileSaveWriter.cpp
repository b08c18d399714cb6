/*
 * Runs the store callback once for each record that is not replaced, either on a worker thread or
 * directly on the caller's, where a storage sync may follow. submit and the worker meet at a
 * one-record slot under a mutex, and finished reports gather under the same mutex until
 * takeReports swaps them out. With a sync nothing advances by itself: takeReports or waitUntilIdle
 * must be called to settle it and write the waiting record. The callback runs with the mutex
 * released.
 */
#include "persistence/ProfileSaveWriter.h"

#include <exception>
#include <system_error>

#include "platform/system/Log.h"

namespace holdfast {

ProfileSaveWriter::ProfileSaveWriter(Mode mode, Store store, engine::StorageSync* sync)
    : mode_(mode), store_(std::move(store)), sync_(sync) {
    if (mode_ != Mode::Background || sync_ != nullptr) return;
    try {
        thread_ = std::thread([this] { work(); });
    } catch (const std::system_error& error) {
        // Without a thread every record is written at once, as where threads do not exist.
        engine::Log::line(std::string("profile saves written on the frame: no writer thread (") +
                          error.what() + ")");
    }
}

ProfileSaveWriter::~ProfileSaveWriter() {
    if (sync_ != nullptr) waitUntilIdle();
    if (!thread_.joinable()) return;
    {
        // Setting the flag under the mutex keeps the worker from testing its condition, missing
        // the flag and then sleeping through the notify.
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t ProfileSaveWriter::submit(Record record) {
    std::unique_lock lock(mutex_);
    record.request = ++requests_;
    const std::uint64_t request = record.request;
    if (!thread_.joinable() && !syncing_) {
        // writeAtOnce locks the mutex itself, and a std::mutex cannot be locked twice by one
        // thread.
        lock.unlock();
        writeAtOnce(record);
        return request;
    }
    // With record 1 being written and 2 in the slot, handing over 3 drops 2 and adds one to the
    // count.
    if (waiting_) ++coalesced_;
    waiting_ = std::move(record);
    lock.unlock();
    wake_.notify_one();
    return request;
}

void ProfileSaveWriter::writeAtOnce(Record& record) {
    Report report = store(record);
    const std::lock_guard lock(mutex_);
    // The sync is requested after the store, so it follows the writes it has to cover. A record
    // that is not durable has nothing to wait for and is reported straight away.
    if (sync_ != nullptr && report.durable)
        syncing_ = Syncing{std::move(report), sync_->request()};
    else
        reports_.push_back(std::move(report));
}

void ProfileSaveWriter::settleSyncs() {
    // Loops because writing the waiting record can start another sync, which may already have an
    // outcome.
    for (;;) {
        std::unique_lock lock(mutex_);
        if (!syncing_) return;
        const engine::StorageSync::Outcome outcome = sync_->outcome(syncing_->request);
        if (outcome == engine::StorageSync::Outcome::Running) return;
        Report report = std::move(syncing_->report);
        syncing_.reset();
        if (outcome == engine::StorageSync::Outcome::Failed) {
            report.durable = false;
            report.logLines.emplace_back("profile save not kept: the storage could not sync it");
        }
        reports_.push_back(std::move(report));
        if (!waiting_) return;
        Record next = std::move(*waiting_);
        waiting_.reset();
        lock.unlock();
        writeAtOnce(next);
    }
}

std::vector<ProfileSaveWriter::Report> ProfileSaveWriter::takeReports() {
    if (sync_ != nullptr) settleSyncs();
    std::vector<Report> taken;
    const std::lock_guard lock(mutex_);
    taken.swap(reports_);
    return taken;
}

void ProfileSaveWriter::waitUntilIdle() {
    if (sync_ != nullptr) {
        for (;;) {
            settleSyncs();
            std::unique_lock lock(mutex_);
            if (!syncing_) return;
            // Copied under the lock, since the wait runs without it.
            const std::uint64_t request = syncing_->request;
            lock.unlock();
            sync_->wait(request);
        }
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

std::uint64_t ProfileSaveWriter::coalesced() const {
    const std::lock_guard lock(mutex_);
    return coalesced_;
}

std::uint64_t ProfileSaveWriter::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

bool ProfileSaveWriter::busy() const {
    const std::lock_guard lock(mutex_);
    return waiting_.has_value() || syncing_.has_value() || writing_;
}

void ProfileSaveWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || ending_; });
        // Ending never drops a record: the last one waiting is written first.
        if (!waiting_) return;
        Record record = std::move(*waiting_);
        waiting_.reset();
        // Set in the same locked stretch that empties the slot, so busy and waitUntilIdle see no
        // gap between the two.
        writing_ = true;
        lock.unlock();
        Report report = store(record);
        lock.lock();
        reports_.push_back(std::move(report));
        writing_ = false;
        if (!waiting_) idle_.notify_all();
    }
}

ProfileSaveWriter::Report ProfileSaveWriter::store(Record& record) {
    // The writer's lines wait in the report: the log's sink may be the main thread's event log.
    engine::Log::Held held;
    Report report;
    try {
        report = store_(record);
    } catch (const std::exception& fault) {
        engine::Log::line(std::string("profile save failed: ") + fault.what());
        report = Report{};
    }
    // Set after the callback, so a failed save's blank report also carries its number.
    report.request = record.request;
    std::vector<std::string> lines = held.take();
    report.logLines.insert(report.logLines.begin(), lines.begin(), lines.end());
    return report;
}

}  // namespace holdfast
