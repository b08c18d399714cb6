#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "vocabulary/ThemeEnum.h"

namespace holdfast {

// What the bot did and earned: per world its finished runs, scores, coins and the game time they
// took, and the coin ledger — what the runs paid, what rewards granted, what the bot spent — from
// which the balance the profile should hold follows.
class AutoplayReport {
public:
    struct World {
        std::int64_t runs = 0;
        std::int64_t scoreSum = 0;
        std::int64_t bestScore = 0;
        std::int64_t retries = 0;
        std::uint64_t coins = 0;  // paid by its runs
        double seconds = 0.0;     // game time from each run's start to the return to the main screen
        bool unlocked = false;    // bought by the bot

        double meanScore() const;
        double coinsPerHour() const;
    };

    // The balance the bot found when it began.
    explicit AutoplayReport(std::uint32_t startingCoins = 0) : startingCoins_(startingCoins) {}

    void recordRun(int world, std::int64_t score, std::uint32_t coins, double seconds);
    void recordRetry(int world);
    void recordBooster(int id, std::uint32_t price);
    void recordUnlock(int world, std::uint32_t price);
    void recordGrant(std::uint32_t coins);
    // Adds a later session's runs and ledger (after a restart) to this one's.
    void add(const AutoplayReport& later);
    // Game time the bot has played in all, menus included.
    void setPlayedSeconds(double seconds) { playedSeconds_ = seconds; }

    const World& world(int index) const { return worlds_.at(static_cast<std::size_t>(index)); }
    std::int64_t runs() const;
    std::uint64_t coinsEarned() const;
    std::uint64_t coinsGranted() const { return granted_; }
    std::uint64_t coinsSpent() const { return spent_; }
    std::int64_t boostersBought(int id) const { return boostersBought_.at(static_cast<std::size_t>(id)); }
    // Starting balance + runs' coins + grants − purchases: the balance the profile should show once
    // every crediting has finished.
    std::int64_t expectedCoins() const;
    double playedSeconds() const { return playedSeconds_; }

    // A few lines for a person: one per world played, then the totals.
    std::string text() const;
    nlohmann::json json() const;
    // One line for a person about a run that has just ended.
    static std::string runLine(std::int64_t number, int world, std::int64_t score, std::uint32_t coins,
                               double seconds, bool retried);
    // Writes json() to a file; false when it cannot be written.
    bool write(const std::filesystem::path& file) const;

private:
    std::array<World, NumberOfThemes> worlds_{};
    std::array<std::int64_t, 3> boostersBought_{};
    std::uint32_t startingCoins_;
    std::uint64_t granted_ = 0;
    std::uint64_t spent_ = 0;
    double playedSeconds_ = 0.0;
};

}  // namespace holdfast
