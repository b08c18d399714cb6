#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Preferences.h"
#include "platform/system/StorageSync.h"

namespace holdfast {

// Takes the profile's saves off the frame. The frame serialises the record and hands the bytes
// over; a writer thread puts them on storage in the file store's crash-safe order. A record handed
// over while another is being written waits in a single slot, where a newer one replaces it: the
// file always ends up holding the newest record, and saves that came in between are never written.
//
// Whatever the writer does is reported back, record by record, for the main thread to pass on
// (the "save" event, the digest in the preferences, the log lines the writer held): the event log,
// the debug log's sink and the preferences belong to the main thread, and the writer touches none
// of them. Where no thread can be started (a build without threads) records are written at once,
// on the caller's thread, through the same steps.
//
// Storage that keeps the folder only once it is synced (a browser's) answers on the frame's thread:
// there each record is written at once and its report waits for the sync after it, which must end well
// for the record to be durable. A record handed over meanwhile waits in the slot, newest first, and is
// written once that sync has ended, so the folder never changes under a sync.
class ProfileSaveWriter {
public:
    enum class Mode { AtOnce, Background };

    // One record to put on storage.
    struct Record {
        std::uint64_t request = 0;        // numbered by submit, from 1
        std::filesystem::path file;       // the profile file
        std::vector<std::uint8_t> bytes;  // the serialised profile
        // The preferences as the main thread holds them (no events): the settings written beside
        // the digest.
        std::optional<engine::Preferences> preferences;
    };
    // What became of a record.
    struct Report {
        std::uint64_t request = 0;
        bool durable = false;               // the file and its digest are on storage
        std::string digest;                 // the digest on record after this save
        bool preferencesFlushed = false;    // the writer rewrote the preferences file
        std::string preferencesText;        // what it holds then (empty: unknown)
        std::vector<std::string> logLines;  // the writer's debug lines, for the main thread's log
    };
    // Puts one record on storage; runs on the writer thread (or the caller's, at once).
    using Store = std::function<Report(Record&)>;

    // With a sync, records are written on the caller's thread whatever the mode.
    ProfileSaveWriter(Mode mode, Store store, engine::StorageSync* sync = nullptr);
    ProfileSaveWriter(const ProfileSaveWriter&) = delete;
    ProfileSaveWriter& operator=(const ProfileSaveWriter&) = delete;
    // Writes what is still waiting, then ends the thread.
    ~ProfileSaveWriter();

    Mode mode() const { return mode_; }
    // Hands a record over; its number. A record still waiting is dropped for this newer one.
    std::uint64_t submit(Record record);
    // The reports of records finished since the last call, oldest first. With a sync, a record whose
    // sync has ended is finished here, and the one waiting for it is written.
    std::vector<Report> takeReports();
    // Waits until every record handed over is finished, its sync included (reports stay to be taken).
    void waitUntilIdle();
    // Records dropped for a newer one, since the start.
    std::uint64_t coalesced() const;
    // Records handed over, since the start: the number of the newest.
    std::uint64_t requests() const;
    // True while a record is waiting, being written or being synced.
    bool busy() const;

private:
    // A record written at once whose report waits for the storage's sync.
    struct Syncing {
        Report report;
        std::uint64_t request = 0;  // the sync's
    };

    void work();
    Report store(Record& record);
    // Writes on the caller's thread; with a sync, the report waits for it. Called without the lock.
    void writeAtOnce(Record& record);
    // Finishes the record whose sync has ended and writes the one waiting for it. Called without the lock.
    void settleSyncs();

    const Mode mode_;
    Store store_;
    engine::StorageSync* const sync_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a record waits, or the writer is to end
    std::condition_variable idle_;  // the writer finished what it had
    std::optional<Record> waiting_;
    std::optional<Syncing> syncing_;
    bool writing_ = false;
    bool ending_ = false;
    std::uint64_t requests_ = 0;
    std::uint64_t coalesced_ = 0;
    std::vector<Report> reports_;
    std::thread thread_;  // last: it starts once everything it reads exists
};

}  // namespace holdfast
