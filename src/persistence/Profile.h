#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"

namespace holdfast {

// The player's persistent record: coins, boosters, owned worlds, per-world statistics and the
// first-launch and consent flags. One live record exists, Params::profile; loading copies into it.
// The order of the members is the order the profile file stores them in.
class Profile {
public:
    // The version every record written by this game carries.
    static constexpr const char* CurrentVersion = "release_02";

    // A new player: world 0 owned and selected, one shield, ads on, every statistic zero.
    Profile();

    std::string Version = CurrentVersion;   // format version of the record
    bool first = true;                      // first launch: true until the tutorial clears it
    bool hasAcceptedPrivacyPolicy = false;  // the player's consent
    std::int32_t Finger = 0;                // index of the chosen finger picture
    bool hasAds = true;                     // cleared for good by any coin-pack grant
    std::uint32_t Money = 0;                // coin balance
    DateTime lastFreeCoins;                 // local time of the last free-coins reward
    std::uint32_t MoneyCollected = 0;       // coins ever earned from runs
    std::uint32_t MoneyBought = 0;          // coins ever granted by coin packs
    std::uint32_t ExtractionBoost = 0;      // booster stock
    std::uint32_t Shield = 1;               // booster stock; a new player owns one
    std::uint32_t WeaponSlower = 0;         // booster stock
    std::int32_t NumberOfThemes = 5;        // number of worlds, the length of every per-world list

    // Per-world lists, indexed by ThemeEnum; read whole, changed in place, replaced whole.
    std::vector<bool>& hasTheme() { return hasTheme_; }
    const std::vector<bool>& hasTheme() const { return hasTheme_; }
    void hasTheme(std::vector<bool> value) { hasTheme_ = std::move(value); }

    // The selected world, a ThemeEnum value.
    std::int32_t currentTheme() const { return currentTheme_; }
    void currentTheme(std::int32_t value) { currentTheme_ = value; }

    std::vector<std::uint32_t>& BestScore() { return BestScore_; }
    const std::vector<std::uint32_t>& BestScore() const { return BestScore_; }
    void BestScore(std::vector<std::uint32_t> value) { BestScore_ = std::move(value); }

    std::vector<std::uint32_t>& ResourceExtracted() { return ResourceExtracted_; }
    const std::vector<std::uint32_t>& ResourceExtracted() const { return ResourceExtracted_; }
    void ResourceExtracted(std::vector<std::uint32_t> value) { ResourceExtracted_ = std::move(value); }

    std::vector<std::uint32_t>& NumberOfGames() { return NumberOfGames_; }
    const std::vector<std::uint32_t>& NumberOfGames() const { return NumberOfGames_; }
    void NumberOfGames(std::vector<std::uint32_t> value) { NumberOfGames_ = std::move(value); }

    // Whole seconds spent in runs.
    std::vector<std::uint64_t>& TimeInGame() { return TimeInGame_; }
    const std::vector<std::uint64_t>& TimeInGame() const { return TimeInGame_; }
    void TimeInGame(std::vector<std::uint64_t> value) { TimeInGame_ = std::move(value); }

    std::vector<std::uint32_t>& BlocksTouched() { return BlocksTouched_; }
    const std::vector<std::uint32_t>& BlocksTouched() const { return BlocksTouched_; }
    void BlocksTouched(std::vector<std::uint32_t> value) { BlocksTouched_ = std::move(value); }

    std::vector<std::uint32_t>& BlocksEmptied() { return BlocksEmptied_; }
    const std::vector<std::uint32_t>& BlocksEmptied() const { return BlocksEmptied_; }
    void BlocksEmptied(std::vector<std::uint32_t> value) { BlocksEmptied_ = std::move(value); }

    // Whole seconds spent holding a block.
    std::vector<std::uint64_t>& TimeOnBlock() { return TimeOnBlock_; }
    const std::vector<std::uint64_t>& TimeOnBlock() const { return TimeOnBlock_; }
    void TimeOnBlock(std::vector<std::uint64_t> value) { TimeOnBlock_ = std::move(value); }

    std::vector<std::uint32_t>& Death() { return Death_; }
    const std::vector<std::uint32_t>& Death() const { return Death_; }
    void Death(std::vector<std::uint32_t> value) { Death_ = std::move(value); }

    std::vector<std::uint32_t>& BoostersUsed() { return BoostersUsed_; }
    const std::vector<std::uint32_t>& BoostersUsed() const { return BoostersUsed_; }
    void BoostersUsed(std::vector<std::uint32_t> value) { BoostersUsed_ = std::move(value); }

    // Copies a record read from the profile file into this live record and upgrades what older
    // versions of the game wrote. The loaded record is changed on the way and then discarded.
    void UpdateProfile(Profile profile);

    // Brings every index read from a file back among the values the game has: the selected world
    // among the owned worlds (the first world is every player's), the finger among the `fingers`
    // pictures when their number is known, the free-coins time within the calendar. Returns what was
    // changed, as "member value -> value" separated by commas; empty when everything was in range.
    std::string bringIntoRange(std::optional<std::size_t> fingers);

    // Sums over the worlds, wrapping in signed 32-bit arithmetic like the achievements expect.
    std::int32_t BlocksTouchedTotal() const;
    std::int32_t GetNumberOfGames() const;
    std::int32_t GetBoosterUsed() const;

    // Writes the coins, boosters and every world's statistics to the debug log.
    void DebugStats() const;

private:
    std::vector<bool> hasTheme_;
    std::int32_t currentTheme_ = 0;
    std::vector<std::uint32_t> BestScore_;
    std::vector<std::uint32_t> ResourceExtracted_;
    std::vector<std::uint32_t> NumberOfGames_;
    std::vector<std::uint64_t> TimeInGame_;
    std::vector<std::uint32_t> BlocksTouched_;
    std::vector<std::uint32_t> BlocksEmptied_;
    std::vector<std::uint64_t> TimeOnBlock_;
    std::vector<std::uint32_t> Death_;
    std::vector<std::uint32_t> BoostersUsed_;
};

}  // namespace holdfast
