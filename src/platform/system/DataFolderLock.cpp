/*
 * Takes an exclusive flock on a file in the data folder and holds it through an open descriptor.
 * acquire() opens the file, checks it, locks it without waiting and only then writes the process
 * id; a process that finds the lock taken reads that id for its message. The lock, not the file's
 * existence, marks the folder as in use, so a leftover file does not block the next start.
 */
#include "platform/system/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// The holder writes its process id into the file: the message to a second copy can name it.
void writeHolder(int fd) {
    // Failures are ignored here: the id only serves the message, and the lock holds without it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
}

// Reads the leading digits, so "4321\n" gives " (process 4321)"; an empty file or a failed read
// gives an empty text.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid.push_back(text[i]);
    return pid.empty() ? std::string() : " (process " + pid + ")";
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder,
                                                        std::string& error) {
    const std::filesystem::path file = folder / FileName;
    // There is no O_TRUNC because the file may still carry another holder's id. Without O_CLOEXEC
    // a program started from this process could inherit the descriptor and keep the lock alive.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot lock the data folder '" + folder.string() + "': " + std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error =
            "cannot lock the data folder '" + folder.string() + "': " + FileName + " is not a regular file";
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since the calls that build the message may change errno.
        const int reason = errno;
        error = reason == EWOULDBLOCK
                    ? "the data folder '" + folder.string() + "' is in use by another copy of the game" +
                          holderOf(fd) + "; close it first, or give this one another --data-dir"
                    : "cannot lock the data folder '" + folder.string() + "': " + std::strerror(reason);
        ::close(fd);
        return nullptr;
    }
    writeHolder(fd);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    ::close(fd_);
}

}  // namespace engine
