/*
 * Checks that a data folder can be held by one process at a time. The parent takes the lock
 * itself, then a forked child tries the same folder and sends its error text back through a pipe
 * and its success through its exit code. Once the parent lets go of its handle, a later child must
 * be able to take the folder.
 */
#include "platform/system/DataFolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"

namespace {
using engine::DataFolderLock;
using enginetest::TempFolder;

// Whether another process can take the folder: the answer comes back as the child's exit code.
bool anotherProcessCanLock(const std::filesystem::path& folder, std::string* reason = nullptr) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return false;
    // The child leaves by _exit, so it runs none of the parent's destructors, such as the
    // TempFolder's that would delete the folder.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string error;
        const bool locked = DataFolderLock::acquire(folder, error) != nullptr;
        (void)!::write(pipeEnds[1], error.data(), error.size());
        ::_exit(locked ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    char text[512] = {};
    const ssize_t n = ::read(pipeEnds[0], text, sizeof text - 1);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child without an error text closes the pipe unwritten; read then returns 0 and reason
    // stays as it was.
    if (reason != nullptr && n > 0) *reason = std::string(text, static_cast<std::size_t>(n));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DataFolderLockTest, OneProcessAtATimeHoldsTheFolderAndTheOtherIsToldWhy) {
    TempFolder folder;
    std::string error;
    auto held = DataFolderLock::acquire(folder.path(), error);
    ASSERT_TRUE(held) << error;

    std::string reason;
    EXPECT_FALSE(anotherProcessCanLock(folder.path(), &reason));
    EXPECT_NE(reason.find("in use by another copy of the game (process " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << reason;

    held.reset();
    EXPECT_TRUE(anotherProcessCanLock(folder.path()));
}

TEST(DataFolderLockTest, ALockFileThatIsNoRegularFileIsRefused) {
    TempFolder folder;
    // The name leads to a device, so following the link would open something that is not a regular
    // file.
    std::filesystem::create_symlink("/dev/zero", folder / DataFolderLock::FileName);
    std::string error;
    EXPECT_FALSE(DataFolderLock::acquire(folder.path(), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
