#include "persistence/ProfileFileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "persistence/ProfileReader.h"
#include "persistence/Sha256.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/StoredFile.h"

namespace holdfast {
namespace {

// Closes the descriptor it holds when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }
    bool close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

bool syncFolder(const std::filesystem::path& file) {
    Descriptor folder(::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.fd() >= 0 && ::fsync(folder.fd()) == 0;
}

bool failed(const std::string& step, const std::string& reason = std::strerror(errno)) {
    engine::Log::line("profile save failed (" + step + "): " + reason);
    return false;
}

}  // namespace

ProfileFileStore::ProfileFileStore(std::filesystem::path file, engine::Preferences& preferences)
    : file_(std::move(file)),
      pending_(file_.string() + PendingSuffix),
      sidecar_(file_),
      preferences_(preferences) {}

bool ProfileFileStore::save(std::span<const std::uint8_t> bytes) {
    return settlePending() && writePending(bytes) && recordPendingDigest() && commitPending();
}

bool ProfileFileStore::writePending(std::span<const std::uint8_t> bytes) {
    Descriptor out(::open(pending_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.fd() < 0) return failed("create " + pending_.filename().string());
    if (!writeAll(out.fd(), bytes)) return failed("write");
    if (::fsync(out.fd()) != 0) return failed("sync");
    if (!out.close()) return failed("close");
    return true;
}

bool ProfileFileStore::recordPendingDigest() {
    const std::string digest = digestOf(pending_);
    if (digest.empty()) return failed("read back " + pending_.filename().string());
    const bool hadDigest = preferences_.HasKey(HashKey);
    const std::string previous = preferences_.GetString(HashKey);
    preferences_.SetString(HashKey, digest);
    if (preferences_.Flush()) return true;
    // The store keeps naming the old file, so a later flush cannot point at a file never committed.
    if (hadDigest)
        preferences_.SetString(HashKey, previous);
    else
        preferences_.DeleteKey(HashKey);
    engine::Log::line("profile save failed (the digest could not be stored)");
    return false;
}

bool ProfileFileStore::commitPending() {
    const std::string digest = digestOf(pending_);
    if (::rename(pending_.c_str(), file_.c_str()) != 0) return failed("rename");
    // The save is whole once renamed: "hash" names it. A second record that cannot be written
    // costs nothing now, only the safety net for a lost preferences file.
    const bool recorded = !digest.empty() && sidecar_.write(digest);
    if (!syncFolder(file_)) return failed("sync folder");
    if (!recorded)
        engine::Log::line("profile saved, but its digest could not be recorded in " +
                          sidecar_.file().filename().string());
    return true;
}

bool ProfileFileStore::recordLoaded(const std::string& digest) {
    bool inStep = true;
    if (!Sha256::sameHex(preferences_.GetString(HashKey), digest)) {
        preferences_.SetString(HashKey, digest);
        inStep = preferences_.Flush();
    }
    if (!Sha256::sameHex(sidecar_.read(), digest)) inStep = sidecar_.write(digest) && syncFolder(file_) && inStep;
    if (!inStep) engine::Log::line("profile loaded, but its digest could not be recorded again");
    return inStep;
}

bool ProfileFileStore::settlePending() {
    std::error_code error;
    if (!std::filesystem::exists(pending_, error)) return true;
    const std::string digest = digestOf(pending_);
    if (!digest.empty() && Sha256::sameHex(digest, preferences_.GetString(HashKey))) return commitPending();
    if (!preferences_.Flush()) {
        engine::Log::line("profile save failed (an interrupted save could not be dropped)");
        return false;
    }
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
