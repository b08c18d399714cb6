/*
 * Replaces the profile file through a pending file beside it, and uses digests to decide after an
 * interruption whether that pending file is finished or dropped. A save settles any leftover,
 * writes and syncs the new bytes, records their digest as a second name or in the preferences,
 * then renames and syncs the folder. The steps share pendingDigest_ and named_, which writePending
 * or settlePending must set before commitPending reads them. Loading uses the other two paths:
 * recordLoaded renews the records, and restoreNamedSave brings back a file whose name matches its
 * bytes.
 */
#include "persistence/ProfileFileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "persistence/ProfileReader.h"
#include "persistence/Sha256.h"
#include "platform/system/Log.h"
#include "platform/system/Preferences.h"
#include "platform/system/StoredFile.h"

namespace holdfast {
namespace {

// Closes the descriptor it holds when it goes.
class Descriptor {
public:
    // Owns the descriptor, hence no copying: two owners would close the same number twice. A
    // failed open arrives as -1 and is never closed.
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }
    // Closing by hand lets the caller see an error the destructor would swallow. The field becomes
    // -1 even on failure, so the destructor cannot close a number that has since been reused.
    bool close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

// A bare file name has an empty parent path, which cannot be opened as a folder; "." stands for
// it.
std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Syncing a file does not cover its entry in the folder, so renames and links need this sync of
// their own.
bool syncFolder(const std::filesystem::path& file) {
    Descriptor folder(::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.fd() >= 0 && ::fsync(folder.fd()) == 0;
}

// The default reason is evaluated at each call, so it describes the errno of that moment: call
// this directly after the step that failed.
bool failed(const std::string& step, const std::string& reason = std::strerror(errno)) {
    engine::Log::line("profile save failed (" + step + "): " + reason);
    return false;
}

}  // namespace

// pending_ and sidecar_ are built from file_, which therefore has to stay declared before them.
// The preferences are held by reference and must outlive the store.
ProfileFileStore::ProfileFileStore(std::filesystem::path file, engine::Preferences& preferences)
    : file_(std::move(file)),
      pending_(file_.string() + PendingSuffix),
      sidecar_(file_),
      preferences_(preferences) {}

// Settling comes first because writePending unlinks the pending name, and a leftover there may be
// a whole save that only lacks its rename.
bool ProfileFileStore::save(std::span<const std::uint8_t> bytes) {
    if (!settlePending() || !writePending(bytes)) return false;
    if (!namePending() && !recordPendingDigest()) return false;
    if (!commitPending()) return false;
    // Set in memory only, and only after the commit, so a named save that fails leaves the old
    // digest in place.
    preferences_.SetString(HashKey, pendingDigest_);
    return true;
}

bool ProfileFileStore::writePending(std::span<const std::uint8_t> bytes) {
    // Whatever sits under the name (a pipe would block the open, a link would be written through)
    // goes first; the file is then made new.
    ::unlink(pending_.c_str());
    // O_EXCL refuses a name that has reappeared since the unlink, and does not follow a link
    // there.
    Descriptor out(::open(pending_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.fd() < 0) return failed("create " + pending_.filename().string());
    if (!engine::StoredFile::writeAll(out.fd(), bytes)) return failed("write");
    // The bytes must be on storage before the rename; otherwise the profile name could end up on
    // an incomplete file.
    if (::fsync(out.fd()) != 0) return failed("sync");
    if (!out.close()) return failed("close");
    // Cleared so that the name of an earlier save cannot pass for one of this file.
    named_ = false;
    // Taken from the file read back, not from the bytes handed in, so a file too large for the
    // profile reader gives an empty digest and is refused before it replaces anything.
    pendingDigest_ = digestOf(pending_);
    if (pendingDigest_.empty()) return failed("read back " + pending_.filename().string());
    return true;
}

std::filesystem::path ProfileFileStore::digestName(const std::string& digest) const {
    std::string digits = digest;
    // Upper case throughout, so a digest stored in lower case leads to the same name. The cast to
    // unsigned char is needed because toupper is undefined for negative values.
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return file_.string() + DigestNameSuffix + digits;
}

bool ProfileFileStore::hasDigestName(const std::string& digest) const {
    std::error_code error;
    return !digest.empty() && std::filesystem::is_regular_file(digestName(digest), error);
}

bool ProfileFileStore::namePending() {
    const std::filesystem::path name = digestName(pendingDigest_);
    // A name left by an earlier file of the same bytes may not be this file: it is made afresh.
    ::unlink(name.c_str());
    named_ = ::link(pending_.c_str(), name.c_str()) == 0;
    return named_;
}

bool ProfileFileStore::flushPreferences() {
    flushedPreferences_ = true;
    return preferences_.Flush();
}

bool ProfileFileStore::recordPendingDigest() {
    // Remembered separately so that a failed flush can put an absent key back as absent, not as an
    // empty value.
    const bool hadDigest = preferences_.HasKey(HashKey);
    const std::string previous = preferences_.GetString(HashKey);
    preferences_.SetString(HashKey, pendingDigest_);
    if (flushPreferences()) return true;
    // The store keeps naming the old file, so a later flush cannot point at a file never committed.
    if (hadDigest)
        preferences_.SetString(HashKey, previous);
    else
        preferences_.DeleteKey(HashKey);
    engine::Log::line("profile save failed (the digest could not be stored)");
    return false;
}

bool ProfileFileStore::commitPending() {
    // The rename swaps the name in one step: a reader finds the old file or the new one, never a
    // mixture.
    if (::rename(pending_.c_str(), file_.c_str()) != 0) return failed("rename");
    // Without a digest name the second record is replaced at once; with one, it waits for rest.
    const bool recorded = named_ || sidecar_.write(pendingDigest_);
    if (!syncFolder(file_)) return failed("sync folder");
    if (!recorded)
        engine::Log::line("profile saved, but its digest could not be recorded in " +
                          sidecar_.file().filename().string());
    if (named_) dropOtherDigestNames();
    return true;
}

// Removes by prefix, sparing only the name of pendingDigest_; a name that cannot be removed is
// left without an error.
void ProfileFileStore::dropOtherDigestNames() const {
    const std::string prefix = file_.filename().string() + DigestNameSuffix;
    const std::filesystem::path keep = digestName(pendingDigest_).filename();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folderOf(file_), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path name = entry->path().filename();
        if (name.string().starts_with(prefix) && name != keep) ::unlink(entry->path().c_str());
    }
}

bool ProfileFileStore::recordLoaded(const std::string& digest) {
    if (!Sha256::sameHex(preferences_.GetString(HashKey), digest)) preferences_.SetString(HashKey, digest);
    // Writes nothing when the file already holds them.
    bool inStep = flushPreferences();
    bool folderChanged = false;
    if (!Sha256::sameHex(sidecar_.read(), digest)) {
        // The write stands left of && so that it runs even when the flush has already failed; the
        // folder sync below is arranged the same way.
        inStep = sidecar_.write(digest) && inStep;
        folderChanged = true;
    }
    if (!hasDigestName(digest)) {
        // Kept from here on, so that a later save whose rename alone reaches storage can fall back to it.
        ::link(file_.c_str(), digestName(digest).c_str());
        folderChanged = true;
    }
    if (folderChanged) inStep = syncFolder(file_) && inStep;
    if (!inStep) engine::Log::line("profile loaded, but its digest could not be recorded again");
    return inStep;
}

bool ProfileFileStore::restoreNamedSave() {
    const std::string prefix = file_.filename().string() + DigestNameSuffix;
    std::filesystem::path newest;
    std::filesystem::file_time_type newestTime{};
    int looked = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folderOf(file_), error), end;
         !error && entry != end && looked < MaxDigestNames; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        // Only names with the prefix count towards the limit, which bounds how many files are read
        // and hashed in full.
        ++looked;
        if (!Sha256::sameHex(name.substr(prefix.size()), digestOf(entry->path()))) continue;
        const auto modified = std::filesystem::last_write_time(entry->path(), error);
        // The loop's increment clears the error again, so a file without a readable time is
        // skipped and the search goes on.
        if (error) continue;
        if (newest.empty() || modified > newestTime) {
            newest = entry->path();
            newestTime = modified;
        }
    }
    if (newest.empty()) return false;
    // A link instead of a rename keeps the digest name as well, and it fails if the profile name
    // is taken, so an existing file is not overwritten.
    if (::link(newest.c_str(), file_.c_str()) != 0 || !syncFolder(file_))
        return failed("put back " + newest.filename().string());
    engine::Log::line("profile put back from " + newest.filename().string());
    return true;
}

bool ProfileFileStore::settlePending() {
    std::error_code error;
    // A link to nothing counts as absent here; writePending unlinks it.
    if (!std::filesystem::exists(pending_, error)) return true;
    // Something that is no file holds no save: it goes (a folder with something in it stays, and
    // no save can be written until it is gone).
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(pending_, error))) {
        if (std::filesystem::remove(pending_, error)) return true;
        return failed(pending_.filename().string() + " is no file and cannot be removed",
                      error ? error.message() : "it is left as it is");
    }
    pendingDigest_ = digestOf(pending_);
    named_ = hasDigestName(pendingDigest_);
    // Either record shows that the leftover was written whole, so only the commit is left to do.
    // An unreadable leftover has an empty digest and is not committed.
    if (!pendingDigest_.empty() &&
        (named_ || Sha256::sameHex(pendingDigest_, preferences_.GetString(HashKey))))
        return commitPending();
    // Flushed before the removal, since the stored preferences may still name the leftover
    // although those in memory no longer do.
    if (!flushPreferences()) {
        engine::Log::line("profile save failed (an interrupted save could not be dropped)");
        return false;
    }
    // A false result without an error means the file was already gone, which is just as good.
    if (!std::filesystem::remove(pending_, error) && error)
        return failed("remove " + pending_.filename().string(), error.message());
    return true;
}

std::string ProfileFileStore::digestOf(const std::filesystem::path& file) {
    const engine::StoredFile::Contents contents = engine::StoredFile::read(file, ProfileReader::MaxFileBytes);
    return contents ? digestOf(*contents.bytes) : std::string();
}

std::string ProfileFileStore::digestOf(std::span<const std::uint8_t> bytes) {
    Sha256 digest;
    digest.update(bytes);
    return Sha256::toHex(digest.finish());
}

}  // namespace holdfast
