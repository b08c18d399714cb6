#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Holds the data folder for this process alone: an exclusive lock on "holdfast.lock" in it, kept
// while the object lives. The system lets go of it when the process ends, however it ends, so a
// killed game never leaves the folder locked; a second copy of the game on the same folder is told
// at once instead of saving over the first one's progress.
class DataFolderLock {
public:
    static constexpr const char* FileName = "holdfast.lock";

    // The lock on the folder; null, with the reason in `error`, if another process holds it or
    // the lock file cannot be made.
    static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder, std::string& error);

    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
