/*
 * Keeps a running tally of a bot's play and turns it into readable text or JSON. The record
 * methods add to per-world counters and to two ledger totals, coins granted and coins spent;
 * nothing else is stored, so means, hourly rates, run totals and the expected balance are worked
 * out afresh on each request. text() and json() read the same counters through the same helpers,
 * which keeps their figures in agreement. A report from a later session can be folded in with
 * add() before either is produced.
 */
#include "autoplay/AutoplayReport.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace holdfast {

namespace {
constexpr double SecondsPerHour = 3600.0;
constexpr std::array<const char*, 3> BoosterNames{"extraction", "shield", "slower"};

// Formats with a set number of decimals, where std::to_string would print six. snprintf cuts off
// anything beyond the 63 characters that fit.
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
}  // namespace

// A world without runs gives 0 instead of dividing by zero. The casts keep the fraction: a sum of
// 7 over 2 runs gives 3.5.
double AutoplayReport::World::meanScore() const {
    return runs > 0 ? static_cast<double>(scoreSum) / static_cast<double>(runs) : 0.0;
}

// Scales to an hour before dividing, so 50 coins in 600 seconds give 50 * 3600 / 600 = 300. No
// recorded time gives 0.
double AutoplayReport::World::coinsPerHour() const {
    return seconds > 0.0 ? static_cast<double>(coins) * SecondsPerHour / seconds : 0.0;
}

void AutoplayReport::recordRun(int world, std::int64_t score, std::uint32_t coins, double seconds) {
    // A negative world turns into a huge index in the cast, so at() throws std::out_of_range for
    // it just as for one past the end, and no counter has changed yet.
    World& played = worlds_.at(static_cast<std::size_t>(world));
    ++played.runs;
    played.scoreSum += score;
    played.bestScore = std::max(played.bestScore, score);
    played.coins += coins;
    played.seconds += seconds;
}

// Retries have their own counter and leave runs alone, so a retried run does not weigh twice in
// the mean score.
void AutoplayReport::recordRetry(int world) {
    ++worlds_.at(static_cast<std::size_t>(world)).retries;
}

void AutoplayReport::recordBooster(int id, std::uint32_t price) {
    // The checked access comes before the ledger line, so a bad id throws without leaving a price
    // in spent_ that belongs to no booster.
    ++boostersBought_.at(static_cast<std::size_t>(id));
    spent_ += price;
}

void AutoplayReport::recordUnlock(int world, std::uint32_t price) {
    worlds_.at(static_cast<std::size_t>(world)).unlocked = true;
    spent_ += price;
}

void AutoplayReport::recordGrant(std::uint32_t coins) {
    granted_ += coins;
}

// Sums counters and ledger, but keeps this report's startingCoins_: the later session opens with a
// balance that already reflects this one, and adding it would count those coins twice.
void AutoplayReport::add(const AutoplayReport& later) {
    for (std::size_t index = 0; index < worlds_.size(); ++index) {
        World& mine = worlds_[index];
        const World& theirs = later.worlds_[index];
        mine.runs += theirs.runs;
        mine.scoreSum += theirs.scoreSum;
        // A best score is a maximum, not a sum: 40 and 55 merge to 55.
        mine.bestScore = std::max(mine.bestScore, theirs.bestScore);
        mine.retries += theirs.retries;
        mine.coins += theirs.coins;
        mine.seconds += theirs.seconds;
        mine.unlocked = mine.unlocked || theirs.unlocked;
    }
    for (std::size_t id = 0; id < boostersBought_.size(); ++id)
        boostersBought_[id] += later.boostersBought_[id];
    granted_ += later.granted_;
    spent_ += later.spent_;
    // setPlayedSeconds() overwrites this field, so calling it after add() discards the sum made
    // here.
    playedSeconds_ += later.playedSeconds_;
}

std::int64_t AutoplayReport::runs() const {
    std::int64_t total = 0;
    for (const World& world : worlds_) total += world.runs;
    return total;
}

std::uint64_t AutoplayReport::coinsEarned() const {
    std::uint64_t total = 0;
    for (const World& world : worlds_) total += world.coins;
    return total;
}

// Each term becomes signed before the subtraction, so spending more than came in shows as a
// negative balance instead of wrapping round: 100 + 50 + 20 - 200 gives -30.
std::int64_t AutoplayReport::expectedCoins() const {
    return static_cast<std::int64_t>(startingCoins_) + static_cast<std::int64_t>(coinsEarned()) +
           static_cast<std::int64_t>(granted_) - static_cast<std::int64_t>(spent_);
}

std::string AutoplayReport::text() const {
    std::string out = "autoplay: world   runs  mean score  best  retries  coins  coins/hour\n";
    double runSeconds = 0.0;
    for (int index = 0; index < NumberOfThemes; ++index) {
        const World& played = world(index);
        // Added before the skip below, so the total does not depend on which worlds get a line.
        runSeconds += played.seconds;
        // A world that was bought but never played still gets its line, to show the purchase.
        if (played.runs == 0 && !played.unlocked) continue;
        char line[160];
        // The temporary strings behind the c_str() calls live until the whole call ends, so the
        // pointers stay valid while snprintf reads them. The casts match the integer types to the
        // format.
        std::snprintf(line, sizeof line, "autoplay: %-7s %5lld  %10s  %4lld  %7lld  %5llu  %10s%s\n",
                      std::string(ThemeNames.at(static_cast<std::size_t>(index))).c_str(),
                      static_cast<long long>(played.runs), fixed(played.meanScore(), 1).c_str(),
                      static_cast<long long>(played.bestScore), static_cast<long long>(played.retries),
                      static_cast<unsigned long long>(played.coins), fixed(played.coinsPerHour(), 0).c_str(),
                      played.unlocked ? "  (unlocked)" : "");
        out += line;
    }
    // The overall rate divides by all game time, menus included, while each world's rate uses its
    // run time alone, so the overall figure can be lower than every world's.
    const double hours = playedSeconds_ / SecondsPerHour;
    out += "autoplay: " + std::to_string(runs()) + " runs in " + fixed(playedSeconds_ / 60.0, 1) +
           " min of game time (" + fixed(runSeconds / 60.0, 1) + " in runs); coins earned " +
           std::to_string(coinsEarned()) + " (" + fixed(hours > 0.0 ? coinsEarned() / hours : 0.0, 0) +
           "/hour), granted " + std::to_string(granted_) + ", spent " + std::to_string(spent_) +
           "; boosters bought " + std::to_string(boostersBought_[0]) + "/" +
           std::to_string(boostersBought_[1]) + "/" + std::to_string(boostersBought_[2]) +
           " (extraction/shield/slower)\n";
    return out;
}

nlohmann::json AutoplayReport::json() const {
    nlohmann::json worlds = nlohmann::json::object();
    for (int index = 0; index < NumberOfThemes; ++index) {
        const World& played = world(index);
        worlds[std::string(ThemeNames.at(static_cast<std::size_t>(index)))] = {
            {"runs", played.runs},
            {"meanScore", played.meanScore()},
            {"bestScore", played.bestScore},
            {"retries", played.retries},
            {"coins", played.coins},
            {"seconds", played.seconds},
            {"coinsPerHour", played.coinsPerHour()},
            {"unlocked", played.unlocked}};
    }
    nlohmann::json boosters = nlohmann::json::object();
    // A booster's id is its position in both arrays, so the names must stay in id order; text()
    // relies on the same order for its three counts.
    for (std::size_t id = 0; id < BoosterNames.size(); ++id) boosters[BoosterNames[id]] = boostersBought_[id];
    return {{"worlds", worlds},
            {"runs", runs()},
            {"playedSeconds", playedSeconds_},
            {"coins",
             {{"starting", startingCoins_},
              {"earned", coinsEarned()},
              {"granted", granted_},
              {"spent", spent_},
              {"expected", expectedCoins()}}},
            {"boostersBought", boosters}};
}

std::string AutoplayReport::runLine(std::int64_t number, int world, std::int64_t score, std::uint32_t coins,
                                    double seconds, bool retried) {
    return "autoplay: run " + std::to_string(number) + " in " +
           std::string(ThemeNames.at(static_cast<std::size_t>(world))) + ": score " + std::to_string(score) +
           (retried ? " (revived once)" : "") + ", " + std::to_string(coins) + " coins, " +
           fixed(seconds, 0) + " s\n";
}

// Replaces whatever the file held. If it cannot be opened the stream is already in a failed state,
// the output below does nothing and the result is false.
bool AutoplayReport::write(const std::filesystem::path& file) const {
    std::ofstream out(file);
    out << json().dump(2) << '\n';
    return static_cast<bool>(out);
}

}  // namespace holdfast
