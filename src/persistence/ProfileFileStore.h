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

// The profile file on storage and its digest under the preference "hash", kept in step so that a
// process killed at any instant loses at most the save in flight.
//
// A save runs three steps:
//   1. writePending: the new bytes go to "gamesave.save.new", which is synced. The old file and the
//      old "hash" still verify.
//   2. recordPendingDigest: "hash" becomes the digest of the new file and the preferences are
//      flushed (their file is replaced atomically and its folder synced). From here the complete new
//      file, beside the old one, is the one "hash" names.
//   3. commitPending: the new file is renamed over "gamesave.save", its digest replaces the second
//      record beside it (DigestSidecar) and the folder is synced. The new file and both records
//      verify. Killed before the record is replaced, the file still verifies through "hash".
// A leftover ".new" is settled at boot and before every save: if its digest is the "hash" on
// record, step 3 was interrupted and the rename is finished now; otherwise step 1 or 2 was, so the
// preferences are flushed (storage then surely holds the old file's digest) and the leftover is
// removed. A save that fails at any step leaves a state that settling resolves the same way.
class ProfileFileStore {
public:
    static constexpr const char* HashKey = "hash";
    static constexpr const char* PendingSuffix = ".new";

    ProfileFileStore(std::filesystem::path file, engine::Preferences& preferences);

    // Settles any leftover, then runs the three steps; false (with one log line) if the save did
    // not complete, in which case the previous file and digest still verify.
    bool save(std::span<const std::uint8_t> bytes);

    // The three steps of a save, in order; each is false (with one log line) if it failed.
    bool writePending(std::span<const std::uint8_t> bytes);
    bool recordPendingDigest();
    bool commitPending();
    // Finishes or drops what an interrupted save left; false if that could not be done.
    bool settlePending();

    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& pending() const { return pending_; }
    const DigestSidecar& sidecar() const { return sidecar_; }

    // After a load that found the file named by only one of the two records: the other one is
    // brought in step, so that either can be lost again. False (with one log line) if it failed.
    bool recordLoaded(const std::string& digest);

    // The digest of a file's whole content as 64 uppercase hexadecimal digits; empty if it is no
    // regular file within the profile reader's bound or cannot be read.
    static std::string digestOf(const std::filesystem::path& file);
    static std::string digestOf(std::span<const std::uint8_t> bytes);

private:
    std::filesystem::path file_;
    std::filesystem::path pending_;
    DigestSidecar sidecar_;
    engine::Preferences& preferences_;
};

}  // namespace holdfast
