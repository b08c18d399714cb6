/*
 * Compares snapshots of the live profile with the bot's ledger, with the snapshot before, and with
 * the profile file on disk. beginSession takes the baselines and must come before the first
 * afterRun, which runs the three checks and then makes the current snapshot the one to compare
 * with next. Some checks look at the step since the last run, others at the total since the
 * session began. A broken rule adds a line to the failures and the audit goes on.
 */
#include "SoakAudit.h"

#include <fstream>
#include <iterator>

#include "autoplay/AutoplayReport.h"
#include "persistence/Params.h"
#include "persistence/ProfileFileStore.h"
#include "persistence/ProfileReader.h"
#include "persistence/ProfileSnapshot.h"
#include "persistence/Sha256.h"

namespace soaktest {

namespace {

// Statistics of the profile that only ever grow: per-world lists and running totals.
constexpr const char* GrowingLists[] = {"BestScore",     "ResourceExtracted", "NumberOfGames", "TimeInGame",
                                        "BlocksTouched", "BlocksEmptied",     "TimeOnBlock",   "Death",
                                        "BoostersUsed"};
constexpr const char* GrowingTotals[] = {"MoneyCollected", "MoneyBought"};

std::uint64_t sum(const nlohmann::json& list) {
    std::uint64_t total = 0;
    for (const auto& value : list) total += value.get<std::uint64_t>();
    return total;
}

// A file that cannot be opened gives an empty vector rather than an exception.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string storedDigest(const std::filesystem::path& dataFolder) {
    std::ifstream in(dataFolder / "prefs.json");
    // Parsing with exceptions off turns a missing or broken file into a discarded value, which is
    // not an object and so takes the early return below.
    const nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
    if (!prefs.is_object() || !prefs.contains(holdfast::ProfileFileStore::HashKey)) return "";
    return prefs[holdfast::ProfileFileStore::HashKey].get<std::string>();
}

}  // namespace

void SoakAudit::beginSession(std::int64_t runsSoFar) {
    // Before the first session there is nothing to compare with, and previous_ is still null.
    const nlohmann::json live = holdfast::ProfileSnapshot::of(holdfast::Params::profile);
    if (!previous_.is_null() && live != previous_)
        fail(runsSoFar, "the restart loaded " + live.dump() + " instead of " + previous_.dump());
    // The baseline moves on even after a mismatch, so one bad restart is reported once and not
    // again by the later checks.
    previous_ = live;
    sessionStart_ = live;
    sessionRuns_ = runsSoFar;
}

void SoakAudit::afterRun(const holdfast::AutoplayReport& session, std::int64_t runsSoFar) {
    const nlohmann::json live = holdfast::ProfileSnapshot::of(holdfast::Params::profile);
    checkCoins(session, live, runsSoFar);
    checkGrowth(live, runsSoFar);
    checkFile(live, runsSoFar);
    // Replaced last, because checkGrowth compares against the snapshot of the run before.
    previous_ = live;
}

void SoakAudit::fail(std::int64_t run, const std::string& what) {
    failures_.push_back("after run " + std::to_string(run) + ": " + what);
}

void SoakAudit::checkCoins(const holdfast::AutoplayReport& session, const nlohmann::json& live,
                           std::int64_t run) {
    const auto money = live["Money"].get<std::int64_t>();
    if (money != session.expectedCoins())
        fail(run, "the balance is " + std::to_string(money) + ", the ledger says " +
                      std::to_string(session.expectedCoins()));
    // The ledger starts afresh with each session while MoneyCollected runs on, so only the
    // difference is compared: from 500 at the start to 620 now, the ledger must say 120.
    const auto collected =
        live["MoneyCollected"].get<std::uint64_t>() - sessionStart_["MoneyCollected"].get<std::uint64_t>();
    if (collected != session.coinsEarned())
        fail(run, "runs have paid " + std::to_string(collected) + " coins into MoneyCollected, the ledger " +
                      std::to_string(session.coinsEarned()));
}

void SoakAudit::checkGrowth(const nlohmann::json& live, std::int64_t run) {
    // Compared world by world, so a gain in one world cannot hide a loss in another. Equal values
    // pass, as a run need not touch every world.
    for (const char* name : GrowingLists)
        for (std::size_t world = 0; world < live[name].size(); ++world)
            if (live[name][world].get<std::uint64_t>() < previous_[name][world].get<std::uint64_t>())
                fail(run, std::string(name) + "[" + std::to_string(world) + "] went down");
    for (const char* name : GrowingTotals)
        if (live[name].get<std::uint64_t>() < previous_[name].get<std::uint64_t>())
            fail(run, std::string(name) + " went down");
    // Only a change from owned to not owned fails; a world bought since the last check passes.
    for (std::size_t world = 0; world < live["hasTheme"].size(); ++world)
        if (previous_["hasTheme"][world].get<bool>() && !live["hasTheme"][world].get<bool>())
            fail(run, "world " + std::to_string(world) + " is no longer owned");
    // A run may be in any world, so the counts are summed. In a session that began after 66 runs,
    // the check after run 67 expects the sum to have grown by 67 - 66 = 1.
    const std::uint64_t games = sum(live["NumberOfGames"]) - sum(sessionStart_["NumberOfGames"]);
    if (games != static_cast<std::uint64_t>(run - sessionRuns_))
        fail(run, std::to_string(games) + " runs counted in this session, " +
                      std::to_string(run - sessionRuns_) + " played");
}

void SoakAudit::checkFile(const nlohmann::json& live, std::int64_t run) {
    const std::filesystem::path file = dataFolder_ / "gamesave.save";
    // What the writer still holds goes on storage first: the file then ends equal to the live record.
    holdfast::Params::finishSaves();
    const std::string digest = holdfast::ProfileFileStore::digestOf(file);
    // "hash" in the preferences file lags while the game runs; the file's digest name is on record.
    const bool named =
        !digest.empty() &&
        std::filesystem::exists(file.string() + holdfast::ProfileFileStore::DigestNameSuffix + digest);
    // Either record is enough: a file named after the digest beside the profile, or the hash in
    // the preferences. With no digest at all the check fails whatever is on record.
    if (digest.empty() || !(named || holdfast::Sha256::sameHex(digest, storedDigest(dataFolder_))))
        fail(run, "the profile file does not match the digest on record");
    const auto stored = holdfast::ProfileReader().read(bytesOf(file));
    // Leaves here because there is no profile to compare when reading has failed.
    if (!stored) return fail(run, "the profile file does not read: " + stored.error());
    // Both sides go through the same snapshot function, so a difference in the comparison is a
    // difference in the profiles themselves.
    const nlohmann::json read = holdfast::ProfileSnapshot::of(*stored);
    if (read != live)
        fail(run, "the profile file holds " + read.dump() + ", the live profile " + live.dump());
}

}  // namespace soaktest
