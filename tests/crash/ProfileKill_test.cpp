#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// One run of the saver: its output as it comes, and SIGKILL whenever the test likes.
class Saver {
public:
    explicit Saver(const std::filesystem::path& dataFolder) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            ::execl(HOLDFAST_PROFILE_SAVER, HOLDFAST_PROFILE_SAVER, dataFolder.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        out_ = pipeEnds[0];
    }
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;
    ~Saver() {
        kill();
        if (out_ >= 0) ::close(out_);
    }

    bool started() const { return pid_ > 0 && out_ >= 0; }

    // The next whole line, waiting at most `patience`; none at the end of the output or on time-out.
    std::optional<std::string> line(std::chrono::milliseconds patience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string whole = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return whole;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{out_, POLLIN, 0};
            if (left.count() < 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

std::uint32_t numberAfter(const std::string& line, const std::string& word) {
    return static_cast<std::uint32_t>(std::stoul(line.substr(word.size())));
}

// The folder for the saves, on the system's temporary storage, removed afterwards.
struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("holdfast-crash-" + std::to_string(::getpid()));
    Folder() { std::filesystem::remove_all(path); }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Saves are coalesced: a restart finds the last save reported durable or a later one, whole.
TEST(ProfileKill, EveryRestartLoadsTheLastDurableSaveOrALaterOneWhole) {
    const char* setting = std::getenv("HOLDFAST_CRASH_KILLS");
    const int kills = setting && *setting ? std::atoi(setting) : 240;
    Folder folder;
    std::filesystem::create_directories(folder.path);
    std::mt19937 random(20301);
    std::uniform_int_distribution<int> lifeMicroseconds(0, 12000);

    std::uint32_t finished = 0;  // the last save the saver reported durable
    int inFlightKept = 0;        // restarts that found a save newer than the last one reported
    int killedMidSave = 0;       // kills that left a half-done save behind
    int coalesced = 0;           // reports that skipped numbers: saves dropped for a newer one
    for (int kill = 0; kill <= kills; ++kill) {
        Saver saver(folder.path);
        ASSERT_TRUE(saver.started());
        const auto first = saver.line(std::chrono::seconds(10));
        ASSERT_TRUE(first) << "restart " << kill << " printed nothing";
        ASSERT_EQ(first->rfind("loaded ", 0), 0u) << "restart " << kill << ": " << *first;
        const std::uint32_t loaded = numberAfter(*first, "loaded ");
        ASSERT_GE(loaded, finished) << "restart " << kill << " loaded save " << loaded << " after save "
                                    << finished << " was reported durable";
        inFlightKept += loaded > finished ? 1 : 0;
        finished = loaded;
        if (kill == kills) break;

        const auto killAt =
            std::chrono::steady_clock::now() + std::chrono::microseconds(lifeMicroseconds(random));
        const auto report = [&](const std::string& line) {
            ASSERT_EQ(line.rfind("saved ", 0), 0u) << line;
            const std::uint32_t saved = numberAfter(line, "saved ");
            ASSERT_GT(saved, finished) << "durable saves come in order";
            coalesced += saved > finished + 1 ? 1 : 0;
            finished = saved;
        };
        while (std::chrono::steady_clock::now() < killAt)
            if (const auto line = saver.line(std::chrono::milliseconds(0))) report(*line);
        saver.kill();
        // What it printed before it died still counts.
        while (const auto line = saver.line(std::chrono::milliseconds(0))) report(*line);
        killedMidSave += std::filesystem::exists(folder.path / "gamesave.save.new") ? 1 : 0;
    }
    std::cout << "crash: " << kills << " kills, " << killedMidSave << " inside a save, " << inFlightKept
              << " restarts found a save newer than the last reported, " << coalesced
              << " reports skipped coalesced saves, " << finished << " saves counted\n";
    EXPECT_GT(killedMidSave, 0) << "no kill landed inside a save: nothing was proved";
    EXPECT_GT(coalesced, 0) << "no save was ever coalesced: the writer was not tested under load";
}

}  // namespace
