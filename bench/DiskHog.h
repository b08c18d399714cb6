#pragma once

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

// A second process that hammers the disk the way a build beside the game does: it writes a large
// file in 4 MB pieces and syncs it after each, over and over, in a folder of its own on the
// temporary storage (the game's data folder lives there too). It runs on the cores the benchmark is
// not pinned to, as another program would: it competes for the disk, not for the game's processor.
// It is stopped and its folder removed when this goes.
class DiskHog {
public:
    static constexpr std::size_t PieceBytes = 4u << 20;
    static constexpr std::size_t FileBytes = 256u << 20;

    DiskHog() {
        std::string pattern = (std::filesystem::temp_directory_path() / "holdfast-disk-hog-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no folder for the disk hog");
        folder_ = pattern;
        const std::string file = (folder_ / "hog").string();
        // Made before the fork: the child only makes system calls.
        const std::vector<char> piece(PieceBytes, 'h');
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("the disk hog could not start");
        if (pid_ == 0) hog(file, piece);
    }
    DiskHog(const DiskHog&) = delete;
    DiskHog& operator=(const DiskHog&) = delete;
    ~DiskHog() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    static void leaveTheBenchmarksCores() {
        cpu_set_t mine;
        CPU_ZERO(&mine);
        if (::sched_getaffinity(0, sizeof mine, &mine) != 0) return;
        cpu_set_t others;
        CPU_ZERO(&others);
        const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
        for (long core = 0; core < cores && core < CPU_SETSIZE; ++core)
            if (!CPU_ISSET(core, &mine)) CPU_SET(core, &others);
        if (CPU_COUNT(&others) > 0) ::sched_setaffinity(0, sizeof others, &others);
    }

    [[noreturn]] static void hog(const std::string& file, const std::vector<char>& piece) {
        leaveTheBenchmarksCores();
        for (;;) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0) ::_exit(1);
            for (std::size_t written = 0; written < FileBytes; written += PieceBytes) {
                if (::write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) ::_exit(1);
                ::fsync(fd);
            }
            ::close(fd);
        }
    }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
};
