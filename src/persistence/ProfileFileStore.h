#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "persistence/DigestSidecar.h"

namespace engine {
class Preferences;
}

namespace holdfast {

// The profile file on storage and the records of its digest, kept in step so that a process
// killed at any instant loses at most the saves not yet reported durable.
//
// The digest is recorded three ways: the preference "hash" (what every build reads), the second
// record beside the file (DigestSidecar), and a second name of the file itself that spells its
// digest, "gamesave.save.sha256-<64 digits>" (a hard link: the same bytes, no copy). The name costs
// no sync of its own: it is made durable by the folder's sync, like the rename. So a save takes two
// syncs, the floor for replacing a file safely:
//   1. writePending: the new bytes go to "gamesave.save.new", which is synced (sync 1).
//   2. namePending: the new file gets its digest name.
//   3. commitPending: the new file is renamed over "gamesave.save" and the folder is synced (sync 2);
//      the digest names of earlier files are then removed (the next folder sync makes that last).
// "hash" and the second record are brought in step when the game comes to rest (recordLoaded: it
// leaves, goes to the background, or boots) and whenever the preferences are flushed anyway.
//
// Where a kill can land, and what the next boot finds (a folder's entries reach storage at its sync;
// before that any of them may or may not have, in any order):
//   - during 1: the old file, still named by its digest and by "hash", verifies; the leftover ".new"
//     has no digest name and is removed.
//   - after 1, before the folder sync: the new file's bytes are on storage. If its digest name got
//     there, the leftover ".new" (or "gamesave.save" already) is whole and named: the rename is
//     finished and the new file loads. If only the rename got there, "gamesave.save" holds the new
//     bytes without any record of them: it is kept aside as unverified, and the old file, whose
//     digest name still holds its bytes (the names of earlier files are removed only after the sync),
//     is put back under "gamesave.save". Neither: the old file.
//   - after the sync: the new file and its name are on storage; an old name left over is removed by
//     the next save and matches nothing "gamesave.save" holds.
// Where the file system refuses a second name, a save falls back to recording the digest before the
// rename (recordPendingDigest: "hash" flushed, four syncs), which the same boot check settles: a
// leftover ".new" whose digest is the "hash" on record is finished.
class ProfileFileStore {
public:
    static constexpr const char* HashKey = "hash";
    static constexpr const char* PendingSuffix = ".new";
    // Followed by the 64 digits of the digest: the file's second name.
    static constexpr const char* DigestNameSuffix = ".sha256-";
    // At most this many digest names are looked at when a save must be put back (two exist at once).
    static constexpr int MaxDigestNames = 8;

    ProfileFileStore(std::filesystem::path file, engine::Preferences& preferences);

    // Settles any leftover, then runs the steps; false (with one log line) if the save did not
    // complete, in which case the previous file and digest still verify. The preference "hash" holds
    // the new digest in memory afterwards.
    bool save(std::span<const std::uint8_t> bytes);

    // The steps of a save, in order; each is false (with one log line) if it failed. namePending is
    // false without a log line where the file system has no second names; recordPendingDigest then
    // stands in for it.
    bool writePending(std::span<const std::uint8_t> bytes);
    bool namePending();
    bool recordPendingDigest();
    bool commitPending();
    // Finishes or drops what an interrupted save left; false if that could not be done.
    bool settlePending();

    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& pending() const { return pending_; }
    const DigestSidecar& sidecar() const { return sidecar_; }
    // The file's second name for this digest.
    std::filesystem::path digestName(const std::string& digest) const;
    // A file under that digest name exists.
    bool hasDigestName(const std::string& digest) const;
    // Whether the preferences were flushed by this store (the file they live in was rewritten).
    bool flushedPreferences() const { return flushedPreferences_; }

    // After a load, or at rest: every record ("hash", the second record, the digest name) is brought
    // in step with the file's digest, so that any of them can be lost again. Writes nothing where they
    // already are. False (with one log line) if it failed.
    bool recordLoaded(const std::string& digest);
    // With "gamesave.save" gone (kept aside): the newest file under a digest name that its bytes
    // match is put back under "gamesave.save"; false if there is none.
    bool restoreNamedSave();

    // The digest of a file's whole content as 64 uppercase hexadecimal digits; empty if it is no
    // regular file within the profile reader's bound or cannot be read.
    static std::string digestOf(const std::filesystem::path& file);
    static std::string digestOf(std::span<const std::uint8_t> bytes);

private:
    std::filesystem::path file_;
    std::filesystem::path pending_;
    DigestSidecar sidecar_;
    engine::Preferences& preferences_;
    std::string pendingDigest_;  // named by namePending
    bool named_ = false;
    bool flushedPreferences_ = false;
    void dropOtherDigestNames() const;
    bool flushPreferences();
};

}  // namespace holdfast
