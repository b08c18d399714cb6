/*
 * Follows a changed player record from the live Params::profile to storage and checks that the
 * profile file, its digest in the preferences and the "save" events agree. A test boots a game,
 * alters the record, calls SaveProfile and looks at storage, in some cases after running frames or
 * calling finishSaves. File identities show whether a file was touched at all, file bytes show
 * what it holds. The last test decides itself when a storage sync ends and with what result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "BootFixture.h"
#include "LaterStorage.h"
#include "persistence/DigestSidecar.h"
#include "persistence/Params.h"
#include "persistence/ProfileFileStore.h"
#include "persistence/ProfileWriter.h"

namespace {

using holdfast::Params;

// A file that can't be opened gives an empty vector, so a missing file fails a comparison with a
// written record instead of throwing.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The identity of what a name points to: a file replaced by a rename is another file.
struct FileIdentity {
    ino_t inode = 0;
    std::int64_t modified = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A file that can't be examined gives the default identity, and two of those compare equal: a test
// that expects "unchanged" must first make sure the file exists.
FileIdentity identityOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return {};
    // The time in nanoseconds catches a rewrite in place, which keeps the inode: 2 s and 5 ns
    // become 2'000'000'005.
    return {status.st_ino,
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

class ProfileSavesTest : public boottest::BootTest {
protected:
    // A player who has played: the profile and the settings are on storage.
    void playOnce() {
        bootGame();
        launch->frames(120);
        Params::profile.first = false;
        Params::profile.Money = 700;
        Params::SaveProfile();
        // As the game leaves.
        Params::putSavesAtRest();
    }
};

TEST_F(ProfileSavesTest, AReturningPlayersBootThatChangesNothingWritesNothing) {
    playOnce();
    const FileIdentity profileBefore = identityOf(profileFile());
    const FileIdentity preferencesBefore = identityOf(dataFolder / "prefs.json");
    // Without this check, a profile that was never saved would pass the comparison below as
    // unchanged.
    ASSERT_NE(profileBefore.inode, 0u);

    boottest::Launch& second = bootGame();
    second.frames(120);
    // A save still under way must land before storage is compared, or a late write would go
    // unnoticed.
    Params::finishSaves();

    EXPECT_EQ(Params::profile.Money, 700u);
    EXPECT_TRUE(second.events.entriesOfType("save").empty());
    EXPECT_TRUE(second.events.entriesOfType("flush").empty());
    EXPECT_EQ(identityOf(profileFile()), profileBefore);
    EXPECT_EQ(identityOf(dataFolder / "prefs.json"), preferencesBefore);
}

TEST_F(ProfileSavesTest, SavesOnTheWriterThreadEndWithTheLiveRecordAndItsDigestOnStorage) {
    boottest::Launch& game = bootGame();
    Params::useBackgroundSaves(true);
    std::vector<std::string> heard;
    const auto mainThread = std::this_thread::get_id();
    Params::whenSaveDurable([&](const std::string& digest) {
        // The record may be written on another thread, but the hook has to run on the thread that
        // runs the frames.
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        heard.push_back(digest);
    });
    // Saves made during the boot came before the hook was set, so they are taken off when the
    // hook's calls are counted.
    const std::size_t savedAtBoot = game.events.entriesOfType("save").size();
    for (std::uint32_t coins = 1; coins <= 200; ++coins) {
        Params::profile.Money = coins;
        Params::SaveProfile();
        game.frames(1);
    }
    Params::finishSaves();

    const std::vector<std::uint8_t> live = holdfast::ProfileWriter().write(Params::profile);
    EXPECT_EQ(bytesOf(profileFile()), live);
    const std::string digest = holdfast::ProfileFileStore::digestOf(profileFile());
    EXPECT_EQ(game.preferences.GetString("hash"), digest);
    EXPECT_TRUE(std::filesystem::exists(profileFile().string() + ".sha256-" + digest));
    const auto saves = game.events.entriesOfType("save");
    ASSERT_FALSE(saves.empty());
    // 200 saves from the loop and at most one from the boot; fewer is fine, as long as the last
    // one carries the final digest.
    EXPECT_LE(saves.size(), 201u);
    EXPECT_EQ(saves.back()["hash"], digest);
    ASSERT_EQ(heard.size(), saves.size() - savedAtBoot)
        << "the hook hears every durable record, as the event log does";
    EXPECT_EQ(heard.back(), digest);
    EXPECT_FALSE(std::filesystem::exists(profileFile().string() + ".new"));

    // At rest every record names the file: what an older build reads, and the second record.
    Params::putSavesAtRest();
    EXPECT_EQ(preferencesOnStorage().GetString("hash"), digest);
    EXPECT_EQ(holdfast::DigestSidecar(profileFile()).read(), digest);
    std::size_t names = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
        names += entry.path().filename().string().starts_with("gamesave.save.sha256-") ? 1 : 0;
    EXPECT_EQ(names, 1u) << "the names of earlier files are gone";
}

TEST_F(ProfileSavesTest, ASettingFlushedWhileASaveIsInFlightKeepsTheNewDigest) {
    boottest::Launch& game = bootGame();
    game.frames(1);
    Params::useBackgroundSaves(true);
    Params::profile.Money = 4'321;
    Params::SaveProfile();
    bootObject().ChangeSound(false);

    // Nothing here waits for the save: when ChangeSound returns, the new record and its digest
    // must both be on storage already, along with the setting.
    const engine::Preferences stored = preferencesOnStorage();
    EXPECT_EQ(stored.GetInt("Sound"), 0);
    EXPECT_EQ(stored.GetString("hash"), holdfast::ProfileFileStore::digestOf(profileFile()));
    EXPECT_EQ(bytesOf(profileFile()), holdfast::ProfileWriter().write(Params::profile));
}

TEST_F(ProfileSavesTest, ARecordEqualToTheOneOnStorageIsNotWrittenAgain) {
    playOnce();
    launch->events.clear();
    const FileIdentity before = identityOf(profileFile());
    Params::SaveProfile();
    // A change that is undone before the next save leaves a record equal to the stored one, so it
    // must not cause a write either.
    Params::profile.Money = 701;
    Params::profile.Money = 700;
    Params::SaveProfile();

    EXPECT_TRUE(launch->events.entriesOfType("save").empty());
    EXPECT_EQ(identityOf(profileFile()), before);
}

// A browser's storage: the folder is kept only once synced, and the game hears later how it went.
class LaterStorageSavesTest : public ProfileSavesTest {
protected:
    // Outlives the statics reset after each test, which finishes what the writer holds.
    persistencetest::LaterStorage storage;
};

TEST_F(LaterStorageSavesTest, ASaveIsAnnouncedOnlyOnceItsSyncEndedWell) {
    boottest::Launch& game = bootGame();
    game.frames(1);
    Params::useStorageSync(&storage);
    std::size_t heard = 0;
    Params::whenSaveDurable([&](const std::string&) { ++heard; });
    // Drops what the boot logged, so that the counts below concern this save alone.
    game.events.clear();

    Params::profile.Money = 1'234;
    Params::SaveProfile();
    game.frames(3);
    EXPECT_TRUE(game.events.entriesOfType("save").empty()) << "written, not yet synced";
    EXPECT_EQ(heard, 0u);

    storage.end(false);
    game.frames(1);
    EXPECT_TRUE(game.events.entriesOfType("save").empty()) << "a failed sync is no durable save";
    EXPECT_EQ(heard, 0u);

    // The same record, saved again, is written and synced again.
    Params::SaveProfile();
    // One request per attempt. Had the unsynced record counted as stored, the second save would
    // have been skipped as equal and never become durable.
    EXPECT_EQ(storage.requests.size(), 2u);
    storage.end(true);
    game.frames(1);
    const auto saves = game.events.entriesOfType("save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["hash"], holdfast::ProfileFileStore::digestOf(profileFile()));
    EXPECT_EQ(heard, 1u);
    EXPECT_EQ(bytesOf(profileFile()), holdfast::ProfileWriter().write(Params::profile));
}

}  // namespace
