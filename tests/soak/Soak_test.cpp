#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "SoakAudit.h"
#include "app/HeadlessRunner.h"
#include "audio/Sound.h"
#include "autoplay/Autoplay.h"
#include "content/GameHost.h"
#include "content/GameScene.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "playfield/Generation.h"
#include "services/PlayGamesScript.h"

namespace {

using namespace holdfast;

// The session's size: a few hundred runs here; the long soak sets more (see tests/soak/README.md).
std::int64_t setting(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoll(text, nullptr, 10) : fallback;
}

std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// What a process starts with, as a restart finds it.
void resetProcessStatics() {
    holdfast::GameHost::resetStatics();
}

// The data folder, in memory where the system has a memory-backed folder: the soak is about the
// game's bookkeeping, not the disk's speed (tests/crash proves the saves on storage).
class DataFolder {
public:
    DataFolder() {
        const std::filesystem::path memory = "/dev/shm";
        std::error_code error;
        const auto base =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        path_ = base / ("holdfast-soak-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_, error);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The debug log goes to a sink of the test's while it lives.
class LogCatch {
public:
    explicit LogCatch(engine::Log::Sink sink) : previous_(engine::Log::setSink(std::move(sink))) {}
    LogCatch(const LogCatch&) = delete;
    LogCatch& operator=(const LogCatch&) = delete;
    ~LogCatch() { engine::Log::setSink(previous_); }

private:
    engine::Log::Sink previous_;
};

// Rewarded videos that play out, are skipped or fail, by session.
constexpr engine::AdsSetting::Mode AdsBySession[] = {
    engine::AdsSetting::Mode::Ready, engine::AdsSetting::Mode::Skip, engine::AdsSetting::Mode::Ready,
    engine::AdsSetting::Mode::Fail};
// Runs by default: fewer under the address checks, which slow the game about tenfold.
// Under them the resident memory is not the game's own either: freed memory is held back in quarantine.
// gcc names the address checker by a macro, clang by a feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOLDFAST_SOAK_ADDRESS_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(HOLDFAST_SOAK_ADDRESS_CHECKED)
constexpr std::int64_t DefaultRuns = 24;
constexpr bool MemoryIsTheGames = false;
#else
constexpr std::int64_t DefaultRuns = 200;
constexpr bool MemoryIsTheGames = true;
#endif
// Game time a run may take before the bot counts as stuck.
constexpr double SecondsPerRunAtMost = 1800.0;

TEST(Soak, TheBotPlaysSessionAfterSessionAndEveryRunKeepsTheBooks) {
    const std::int64_t runs = setting("HOLDFAST_SOAK_RUNS", DefaultRuns);
    const std::int64_t restartEvery =
        std::max<std::int64_t>(1, setting("HOLDFAST_SOAK_RESTART_EVERY", runs / 3));
    DataFolder folder;
    soaktest::SoakAudit audit(folder.path());
    AutoplayReport total;
    std::int64_t finished = 0;
    std::int64_t rssWarm = 0;
    std::int64_t rssEnd = 0;
    // The game's debug lines are dropped, but a caught fault or a failed save is a finding.
    std::vector<std::string> troubles;
    const LogCatch caught([&troubles](std::string_view line) {
        if (line.starts_with("fault in ") || line.starts_with("profile save failed"))
            troubles.emplace_back(line);
    });
    const auto wallStart = std::chrono::steady_clock::now();

    for (int session = 0; finished < runs; ++session) {
        resetProcessStatics();
        LaunchOptions options;
        options.headless = true;
        options.autoplay = true;
        options.dataDir = folder.path();
        options.assets = HOLDFAST_ASSET_DIR;
        options.seed = 2030 + static_cast<std::uint64_t>(session);
        options.ads = AdsBySession[static_cast<std::size_t>(session) % std::size(AdsBySession)];
        // The device clock goes on across a restart, as a phone's does (free coins come back on it).
        options.now = HeadlessRunner::defaultStart() +
                      Duration::fromMilliseconds(static_cast<std::int64_t>(total.playedSeconds() * 1000.0));
        HeadlessRunner runner(options, GameScene::build);
        const auto error = runner.boot();
        ASSERT_FALSE(error) << *error;
        audit.beginSession(finished);

        Autoplay bot(runner.scene(), runner.pointer(), Autoplay::seedFor(options.seed));
        double lastSettled = runner.scene().time();
        bot.onSettled = [&] {
            audit.afterRun(bot.report(), ++finished);
            lastSettled = runner.scene().time();
        };
        const std::int64_t target = std::min(runs, finished + restartEvery);
        while (finished < target && runner.scene().time() < lastSettled + SecondsPerRunAtMost) {
            bot.beforeFrame();
            runner.frame();
        }
        ASSERT_EQ(finished, target) << "the bot stopped finishing runs in session " << session;
        total.add(bot.report());
        (session == 0 ? rssWarm : rssEnd) = residentBytes();
    }
    resetProcessStatics();

    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::cout << total.text() << "soak: " << finished << " runs in " << wallSeconds << " s ("
              << static_cast<double>(finished) / wallSeconds << " runs/s, "
              << total.playedSeconds() / wallSeconds << "x real time); RSS after the first session "
              << rssWarm / 1024 << " KiB, at the end " << rssEnd / 1024 << " KiB\n";
    EXPECT_THAT(audit.failures(), ::testing::IsEmpty());
    EXPECT_THAT(troubles, ::testing::IsEmpty());
    // Flat: sessions come and go, the process does not keep what they leave.
    constexpr std::int64_t GrowthAllowance = 16 * 1024 * 1024;
    if (MemoryIsTheGames && rssEnd > 0) {
        EXPECT_LT(rssEnd, rssWarm + GrowthAllowance);
    }
}

}  // namespace
