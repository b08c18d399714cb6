/*
 * Moves whole files between memory and disk with plain POSIX calls. read opens first and then
 * checks the open descriptor, so the type and size tested belong to the very file that is read.
 * Its failures come back as a reason in Contents, through readFailure, with bytes left unset.
 */
#include "platform/system/StoredFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Closes the descriptor it holds when it goes.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

StoredFile::Contents readFailure(std::string reason) {
    StoredFile::Contents contents;
    contents.error = std::move(reason);
    return contents;
}

}  // namespace

StoredFile::Contents StoredFile::read(const std::filesystem::path& file, std::size_t maxBytes) {
    // Non-blocking, so that opening a pipe nobody writes to returns at once.
    OpenFile in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (in.fd() < 0) {
        Contents contents = readFailure(std::string("cannot be opened: ") + std::strerror(errno));
        contents.missing = errno == ENOENT;
        return contents;
    }
    struct stat status {};
    if (::fstat(in.fd(), &status) != 0)
        return readFailure(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(status.st_mode)) return readFailure("not a regular file");
    // The sign is tested first, as a negative size would turn into a huge one in the cast.
    if (status.st_size < 0 || static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        return readFailure("too big: " + std::to_string(status.st_size) + " bytes");

    // One byte more than the bound tells a file that grew since fstat from one that did not.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = ::read(in.fd(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return readFailure(std::string("cannot be read: ") + std::strerror(errno));
        // A file that shrank since fstat ends early and is accepted at the length read.
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    // A 100-byte file gets a 101-byte buffer: 100 filled is normal, 101 means it grew. An empty
    // file succeeds with an empty vector.
    if (filled > static_cast<std::size_t>(status.st_size)) return readFailure("it grows while it is read");
    bytes.resize(filled);
    Contents contents;
    contents.bytes = std::move(bytes);
    return contents;
}

bool StoredFile::writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as failure, or the loop might never end.
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace engine
