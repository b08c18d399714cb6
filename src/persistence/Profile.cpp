/*
 * Creates a new player's record, merges a loaded record into the live one, pulls its indices back
 * into range and reduces the per-world lists to totals or log lines. A merge copies plain values
 * and the shared worlds first, then walks the loaded version through the upgrades, each adjusting
 * either the live record or loaded values not copied yet. The selected world and the finger are
 * merged unchecked, so bringIntoRange has to run before they serve as indices. Copies, sums and
 * the log are bounded by the list lengths as well as by NumberOfThemes.
 */
#include "persistence/Profile.h"

#include <algorithm>
#include <string>

#include "platform/system/Log.h"

namespace holdfast {
namespace {

// The game always writes five worlds and five-element lists, but a file from elsewhere may claim
// another number of worlds or hold shorter lists. Only the worlds both records have are copied:
// the live record keeps its own five worlds, and nothing is read or written past a list's end.
std::size_t worldsIn(std::int32_t numberOfThemes, std::size_t available) {
    // A negative count is raised to 0 before the cast, which would otherwise turn -1 into a huge
    // size. With 5 entries available, -1 gives 0, 3 gives 3 and 9 gives 5.
    return std::min(static_cast<std::size_t>(std::max(numberOfThemes, 0)), available);
}

// Worlds past the shared count keep their live values: a record claiming 3 worlds overwrites
// entries 0 to 2 of five and leaves 3 and 4 alone.
template <class List>
void copyWorlds(List& live, const List& loaded, std::int32_t loadedWorlds) {
    const std::size_t shared = worldsIn(loadedWorlds, std::min(live.size(), loaded.size()));
    for (std::size_t i = 0; i < shared; ++i) live[i] = loaded[i];
}

// A world the list does not reach is skipped, since the setters can replace a list with a shorter
// one.
template <class List, class Value>
void setWorld(List& list, std::size_t world, Value value) {
    if (world < list.size()) list[world] = value;
}

// Adds the unsigned elements into a signed 32-bit total that wraps like the achievements expect.
std::int32_t sumOverWorlds(const std::vector<std::uint32_t>& list, std::int32_t numberOfThemes) {
    // Unsigned addition wraps without undefined behaviour, and the final cast keeps the bits:
    // 2147483647 + 1 comes out as -2147483648.
    std::uint32_t total = 0;
    const std::size_t worlds = worldsIn(numberOfThemes, list.size());
    for (std::size_t i = 0; i < worlds; ++i) total += list[i];
    return static_cast<std::int32_t>(total);
}

// Moves the loaded version one step on if it currently holds `from`; true when it did.
bool upgradeFrom(Profile& loaded, const char* from, const char* to) {
    // Only an exact match moves on, so a version outside the chain gets no upgrade at all.
    if (loaded.Version != from) return false;
    loaded.Version = to;
    return true;
}

}  // namespace

// NumberOfThemes already has its in-class value of 5 here, so hasTheme_ becomes true followed by
// four false, and the other lists get five zeros.
Profile::Profile() {
    const std::size_t worlds = static_cast<std::size_t>(NumberOfThemes);
    hasTheme_.push_back(true);
    for (std::size_t world = 1; world < worlds; ++world) hasTheme_.push_back(false);
    for (auto* list : {&BestScore_, &ResourceExtracted_, &NumberOfGames_, &BlocksTouched_, &BlocksEmptied_,
                       &Death_, &BoostersUsed_})
        list->assign(worlds, 0);
    TimeInGame_.assign(worlds, 0);
    TimeOnBlock_.assign(worlds, 0);
}

// Taken by value because the upgrades rewrite it. Version and NumberOfThemes of the live record
// are not touched.
void Profile::UpdateProfile(Profile profile) {
    Money = profile.Money;
    MoneyCollected = profile.MoneyCollected;
    Shield = profile.Shield;
    WeaponSlower = profile.WeaponSlower;
    ExtractionBoost = profile.ExtractionBoost;
    currentTheme_ = profile.currentTheme_;

    const std::int32_t worlds = profile.NumberOfThemes;
    copyWorlds(hasTheme_, profile.hasTheme_, worlds);
    copyWorlds(BestScore_, profile.BestScore_, worlds);
    copyWorlds(ResourceExtracted_, profile.ResourceExtracted_, worlds);
    copyWorlds(NumberOfGames_, profile.NumberOfGames_, worlds);
    copyWorlds(TimeInGame_, profile.TimeInGame_, worlds);
    copyWorlds(BlocksTouched_, profile.BlocksTouched_, worlds);
    copyWorlds(BlocksEmptied_, profile.BlocksEmptied_, worlds);
    copyWorlds(TimeOnBlock_, profile.TimeOnBlock_, worlds);
    copyWorlds(Death_, profile.Death_, worlds);
    copyWorlds(BoostersUsed_, profile.BoostersUsed_, worlds);

    // Each upgrade moves the loaded version on, so an early record passes through every later step.
    if (upgradeFrom(profile, "indev_01", "indev_02")) Shield += 1;
    // Changes the live list, so it has to come after copyWorlds, which would overwrite it.
    if (upgradeFrom(profile, "indev_02", "indev_03")) setWorld(hasTheme_, 1, false);
    if (upgradeFrom(profile, "indev_03", "indev_04")) {
        for (std::size_t world : {0u, 1u}) {
            setWorld(TimeInGame_, world, 0u);
            setWorld(TimeOnBlock_, world, 0u);
        }
    }
    // Cleared in the loaded record before the next line copies it; any later and the live balance
    // would keep the old value.
    if (upgradeFrom(profile, "indev_04", "indev_05")) profile.MoneyBought = 0;
    MoneyBought = profile.MoneyBought;
    if (upgradeFrom(profile, "indev_05", "indev_06")) {
        setWorld(BestScore_, 0, 0u);
        setWorld(BestScore_, 1, 0u);
    }
    lastFreeCoins = profile.lastFreeCoins;
    if (upgradeFrom(profile, "indev_06", "indev_07")) profile.first = true;
    first = profile.first;
    // A record still marked as first launch does not bring its finger along; the live choice
    // stays. That includes records of indev_06 and earlier, whose flag was just set.
    if (!profile.first) Finger = profile.Finger;
    hasAcceptedPrivacyPolicy = profile.hasAcceptedPrivacyPolicy;
    // Worlds 1 to 4 are taken back, so the selection returns to world 0 with them; otherwise it
    // could point at a world no longer owned.
    if (upgradeFrom(profile, "indev_07", "indev_08")) {
        for (std::size_t world = 1; world <= 4; ++world) setWorld(hasTheme_, world, false);
        currentTheme_ = 0;
    }
    hasAds = profile.hasAds;
    // No field changes between these versions; the steps keep the chain unbroken up to
    // CurrentVersion.
    upgradeFrom(profile, "indev_08", "release_01");
    upgradeFrom(profile, "release_01", "release_02");
}

std::string Profile::bringIntoRange(std::optional<std::size_t> fingers) {
    std::string changes;
    const auto note = [&changes](const std::string& change) {
        changes += (changes.empty() ? "" : ", ") + change;
    };
    // Repaired before the selection is checked, because world 0 is the fallback there and must be
    // owned by then.
    if (!hasTheme_.empty() && !hasTheme_[0]) {
        hasTheme_[0] = true;
        note("hasTheme[0] false -> true");
    }
    // The order of the tests matters: the sign before the cast, the bound before the element is
    // read. A selection of 3 with only world 0 owned is noted as "currentTheme 3 -> 0".
    const bool worldUsable = currentTheme_ >= 0 &&
                             static_cast<std::size_t>(currentTheme_) < hasTheme_.size() &&
                             hasTheme_[static_cast<std::size_t>(currentTheme_)];
    if (!worldUsable) {
        note("currentTheme " + std::to_string(currentTheme_) + " -> 0");
        currentTheme_ = 0;
    }
    // Without a picture count, or with a count of 0, no index can be judged, so Finger is left as
    // it is.
    if (fingers && *fingers > 0 && (Finger < 0 || static_cast<std::size_t>(Finger) >= *fingers)) {
        note("Finger " + std::to_string(Finger) + " -> 0");
        Finger = 0;
    }
    if (lastFreeCoins.ticks() > DateTime::MaxTicks) {
        note("lastFreeCoins ticks " + std::to_string(lastFreeCoins.ticks()) + " -> 0");
        lastFreeCoins = DateTime();
    }
    return changes;
}

std::int32_t Profile::BlocksTouchedTotal() const {
    return sumOverWorlds(BlocksTouched_, NumberOfThemes);
}

std::int32_t Profile::GetNumberOfGames() const {
    return sumOverWorlds(NumberOfGames_, NumberOfThemes);
}

std::int32_t Profile::GetBoosterUsed() const {
    return sumOverWorlds(BoostersUsed_, NumberOfThemes);
}

void Profile::DebugStats() const {
    engine::Log::line("Money : " + std::to_string(Money));
    engine::Log::line("MoneyCollected : " + std::to_string(MoneyCollected));
    engine::Log::line("ExtractionBoost : " + std::to_string(ExtractionBoost));
    engine::Log::line("Shield : " + std::to_string(Shield));
    engine::Log::line("WeaponSlower : " + std::to_string(WeaponSlower));

    // The setters can leave the lists with different lengths; the shortest one bounds the loop so
    // that one index fits all nine.
    const std::size_t shortest =
        std::min({BestScore_.size(), ResourceExtracted_.size(), NumberOfGames_.size(), TimeInGame_.size(),
                  BlocksTouched_.size(), BlocksEmptied_.size(), TimeOnBlock_.size(), Death_.size(),
                  BoostersUsed_.size()});
    const std::size_t worlds = worldsIn(NumberOfThemes, shortest);
    for (std::size_t i = 0; i < worlds; ++i) {
        std::string line = "Theme n\xC2\xB0 " + std::to_string(i);
        const auto add = [&line, i](const char* label, const auto& list) {
            line += label;
            line += std::to_string(list[i]);
        };
        add(" | BestScore : ", BestScore_);
        add(" | ResourceExtracted : ", ResourceExtracted_);
        add(" | NumberOfGames : ", NumberOfGames_);
        add(" | TimeInGame : ", TimeInGame_);
        add(" | BlocksTouched : ", BlocksTouched_);
        add(" | BlocksEmptied : ", BlocksEmptied_);
        add(" | TimeOnBlock : ", TimeOnBlock_);
        add(" | Death : ", Death_);
        add(" | BoostersUsed : ", BoostersUsed_);
        engine::Log::line(line);
    }
}

}  // namespace holdfast
