/*
 * Runs the real game as a child process, ends it with SIGTERM and checks what it leaves on disk.
 * The parent waits for the first profile file, lets the game play on, sends the signal and reaps
 * the child before it reads anything, so the files are at rest by then. The digest computed from
 * the profile is the reference for the copies in the preferences and the sidecar.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "persistence/DigestSidecar.h"
#include "persistence/ProfileFileStore.h"
#include "platform/system/Preferences.h"

namespace {

// The game playing on its own until it is told to end, as a system ends a program.
TEST(Termination, SigtermEndsTheGameWithItsSavesDurableAndEveryRecordInStep) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("holdfast-term-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        ::execl(HOLDFAST_EXECUTABLE, HOLDFAST_EXECUTABLE, "--headless", "--data-dir", folder.c_str(),
                "--autoplay", "--frames", "100000000", "--seed", "3", nullptr);
        ::_exit(127);
    }
    const std::filesystem::path profile = folder / "gamesave.save";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(profile) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Long enough for runs to end and the menu to save them.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(game, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, 0), game);

    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, without leaving";
    // The game catches the signal and reports it through a normal exit, 128 + 15 = 143.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const std::string digest = holdfast::ProfileFileStore::digestOf(profile);
    // Rules out an empty digest, with which the two comparisons below could agree on nothing.
    ASSERT_EQ(digest.size(), 64u);
    EXPECT_EQ(engine::Preferences(folder / "prefs.json").GetString("hash"), digest);
    EXPECT_EQ(holdfast::DigestSidecar(profile).read(), digest);
    EXPECT_FALSE(std::filesystem::exists(folder / "gamesave.save.new"));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
