/*
 * Drives Params and its file store through saves, interrupted saves, damaged files and repeated
 * boots, and checks which profile survives. Each boot() works on the fixture's folder again, so
 * what one boot finds is what the previous process and the test left there. A save is vouched for
 * by three records of its digest: "hash" in the preferences, the gamesave.save.sha256 file beside
 * it, and a second file name that spells the digest. The tests break these records singly or
 * together, then compare the live profile, the bytes on storage, the records and the log. A save
 * that no record names is moved aside, while one surviving record is enough to keep the progress
 * and restore the others.
 */
#include "persistence/Params.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "PersistenceFixture.h"
#include "ProfileExpectations.h"
#include "StreamBytes.h"
#include "persistence/DigestSidecar.h"
#include "persistence/ProfileFileStore.h"
#include "persistence/ProfileWriter.h"

namespace {
using holdfast::Params;
using holdfast::Profile;
using holdfast::ProfileFileStore;
using namespace persistencetest;

// Expected digests of files come from the store's own function, so those tests check agreement
// between file and records. Known content and digest pairs are pinned in the GetHash test.
std::string digestOf(const std::filesystem::path& file) {
    return ProfileFileStore::digestOf(file);
}

std::string lowercase(std::string text) {
    // The cast to unsigned char matters because tolower() is undefined for negative values other
    // than EOF, and char may be signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class ParamsTest : public PersistenceTest {
protected:
    // A second boot's view of the stored digest: what reached storage, not what was in memory.
    std::string hashOnStorage() const {
        return engine::Preferences(preferencesFolder / "prefs.json").GetString("hash");
    }

    // Boots, gives the player some progress and saves it: the state every later boot starts from.
    void saveProgress(std::uint32_t money) {
        boot();
        Params::profile.Money = money;
        // The flag starts as true for a new player, so a later boot that lost the progress can be
        // told by it as well as by the money.
        Params::profile.first = false;
        Params::SaveProfile();
    }
};

TEST_F(ParamsTest, FirstBootWritesANewPlayerFileAndItsDigest) {
    Process& first = boot();

    EXPECT_EQ(readFile(profileFile()), newPlayerStream());
    const std::string hash = storedHash();
    EXPECT_EQ(hash.size(), 64u);
    // npos means that no character falls outside the uppercase hexadecimal digits; lowercase ones
    // would be reported here.
    EXPECT_EQ(hash.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hash;
    EXPECT_EQ(hash, digestOf(profileFile()));
    EXPECT_EQ(hashOnStorage(), hash);
    const auto saves = first.events.entriesOfType("save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["hash"], hash);
    // The new file is written under the pending name and renamed into place, so a finished save
    // leaves nothing under that name.
    EXPECT_FALSE(std::filesystem::exists(pendingFile()));
}

TEST_F(ParamsTest, SaveThenLoadReproducesEveryMember) {
    boot();
    const Profile stored = distinctRecord();
    Params::profile.UpdateProfile(stored);
    Params::SaveProfile();

    boot();
    EXPECT_EQ(Params::profile.Version, "release_02");
    expectSameProgress(Params::profile, stored);
}

TEST_F(ParamsTest, LoadingCopiesIntoTheLiveRecord) {
    saveProgress(300);
    const Profile* live = &Params::profile;
    boot();
    // The record keeps its address across a boot, so code holding a pointer to it goes on seeing
    // the loaded values.
    EXPECT_EQ(&Params::profile, live);
    EXPECT_EQ(Params::profile.Money, 300u);
}

TEST_F(ParamsTest, LowercaseStoredDigestStillMatches) {
    saveProgress(300);
    process->preferences.SetString("hash", lowercase(storedHash()));
    // SetString() changes the store in memory; without the flush the next boot would still read
    // the uppercase digest.
    ASSERT_TRUE(process->preferences.Flush());
    boot();
    EXPECT_EQ(Params::profile.Money, 300u);
}

// Ways the file and its records fall out of step outside the game.
struct Tamper {
    const char* name;
    // Receives the save folder and the preferences of the process still running. Changes to files
    // ignore the second argument, and changes to the preferences must flush to reach the next
    // boot.
    std::function<void(const std::filesystem::path& folder, engine::Preferences&)> apply;
    friend void PrintTo(const Tamper& c, std::ostream* out) { *out << c.name; }
};

// Returns void because an ASSERT macro leaves its function with a plain return. A failure here is
// recorded, but the caller goes on.
void flush(engine::Preferences& preferences) {
    ASSERT_TRUE(preferences.Flush());
}
void changeByte(const std::filesystem::path& folder, engine::Preferences&) {
    Bytes bytes = readFile(folder / "gamesave.save");
    // Flips the lowest bit of the middle byte, so the length stays the same and the digest has to
    // reveal the change.
    bytes[bytes.size() / 2] ^= 0x01;
    writeFile(folder / "gamesave.save", bytes);
}
void cutOneByte(const std::filesystem::path& folder, engine::Preferences&) {
    Bytes bytes = readFile(folder / "gamesave.save");
    bytes.pop_back();
    writeFile(folder / "gamesave.save", bytes);
}
void removeHash(const std::filesystem::path&, engine::Preferences& preferences) {
    preferences.DeleteKey("hash");
    flush(preferences);
}
void removeSidecar(const std::filesystem::path& folder, engine::Preferences&) {
    std::filesystem::remove(folder / "gamesave.save.sha256");
}
// The file's second names, which spell its digest.
void removeDigestNames(const std::filesystem::path& folder, engine::Preferences&) {
    // Names are collected before anything is removed, since it is unspecified whether a
    // directory_iterator notices entries deleted during the walk. The prefix ends in a dash, so
    // the plain gamesave.save.sha256 record is not matched.
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("gamesave.save.sha256-"))
            names.push_back(entry.path());
    for (const auto& name : names) std::filesystem::remove(name);
}
void writePreferencesFile(const std::filesystem::path& folder, const std::string& text) {
    writeFile(folder / "prefs.json", Bytes(text.begin(), text.end()));
}

// The save itself changed, or neither record names it: refused, but kept aside.
class ParamsRefusedTest : public ParamsTest, public ::testing::WithParamInterface<Tamper> {};

TEST_P(ParamsRefusedTest, KeepsTheFileAsideAndStartsANewPlayer) {
    saveProgress(300);
    GetParam().apply(folder, process->preferences);
    // Read after the change and before the boot, because the boot puts a new player's file in this
    // place.
    const Bytes refused = readFile(profileFile());
    // Dropping the earlier lines lets the test demand exactly one line from the boot that refuses
    // the file.
    logLines.clear();
    boot();

    EXPECT_EQ(Params::profile.Money, 0u);
    EXPECT_TRUE(Params::profile.first);
    const std::filesystem::path aside = folder / "gamesave.save.unverified-20250301T101500";
    EXPECT_EQ(readFile(aside), refused);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("kept as gamesave.save.unverified-20250301T101500"), std::string::npos)
        << logLines[0];
    EXPECT_EQ(readFile(profileFile()), newPlayerStream());
    // The fresh save must also replace the old records; a digest left over from the refused file
    // would make the next boot refuse this one too.
    EXPECT_EQ(hashOnStorage(), digestOf(profileFile()));
    EXPECT_EQ(holdfast::DigestSidecar(profileFile()).read(), digestOf(profileFile()));
}

// The first three cases change the bytes, so no record matches them. The last two leave the save
// whole but remove or replace all three records, which must be refused just the same.
INSTANTIATE_TEST_SUITE_P(
    Changes, ParamsRefusedTest,
    ::testing::Values(Tamper{"OneByteChanged", changeByte}, Tamper{"CutByOneByte", cutOneByte},
                      Tamper{"FileEmptied", [](const auto& f, auto&) { writeFile(f / "gamesave.save", {}); }},
                      Tamper{"EveryRecordRemoved",
                             [](const auto& f, auto& preferences) {
                                 removeHash(f, preferences);
                                 removeSidecar(f, preferences);
                                 removeDigestNames(f, preferences);
                             }},
                      Tamper{"EveryRecordOfAnotherFile",
                             [](const auto& f, auto& preferences) {
                                 // 64 letters have the shape of a digest, so this record is
                                 // rejected for its value and not for its form.
                                 preferences.SetString("hash", std::string(64, 'A'));
                                 flush(preferences);
                                 writeFile(f / "gamesave.save.sha256", Bytes(64, 'B'));
                                 removeDigestNames(f, preferences);
                                 // Here the name carries the information: an empty file whose name
                                 // spells a digest that is not the save's.
                                 writeFile(f / ("gamesave.save.sha256-" + std::string(64, 'C')), {});
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParamsTest, ASaveRestoredFromABackupIsKeptAsideNotOverwritten) {
    saveProgress(100);
    const Bytes backup = readFile(profileFile());
    Params::profile.Money = 300;
    Params::SaveProfile();
    // The backup with 100 was valid once, but saving 300 moved the records on to the newer bytes.
    // None of them names the old file any more, so the boot refuses it and starts from 0.
    writeFile(profileFile(), backup);
    boot();
    EXPECT_EQ(readFile(folder / "gamesave.save.unverified-20250301T101500"), backup);
    EXPECT_EQ(Params::profile.Money, 0u);
}

// One record lost or damaged while the save is whole: the progress stays, and the lost record is
// written again from the one that held.
class ParamsOneRecordLostTest : public ParamsTest, public ::testing::WithParamInterface<Tamper> {};

TEST_P(ParamsOneRecordLostTest, KeepsTheProgressAndMendsTheRecord) {
    saveProgress(300);
    // Kept for a comparison byte by byte: mending a record must not rewrite the save itself.
    const Bytes saved = readFile(profileFile());
    GetParam().apply(folder, process->preferences);
    logLines.clear();
    boot();

    EXPECT_EQ(Params::profile.Money, 300u);
    EXPECT_FALSE(Params::profile.first);
    EXPECT_EQ(readFile(profileFile()), saved);
    EXPECT_EQ(hashOnStorage(), digestOf(profileFile()));
    EXPECT_EQ(holdfast::DigestSidecar(profileFile()).read(), digestOf(profileFile()));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("unverified"), std::string::npos) << entry.path();
}

// The cases down to PreferencesTooLarge spoil "hash" and leave the sidecar file whole; the two
// sidecar cases do the reverse. Either way at least one record still names the save, and the boot
// must accept it.
INSTANTIATE_TEST_SUITE_P(
    Losses, ParamsOneRecordLostTest,
    ::testing::Values(
        Tamper{"HashRemoved", removeHash},
        Tamper{"HashOfAnotherFile",
               [](const auto&, auto& preferences) {
                   preferences.SetString("hash", std::string(64, 'A'));
                   flush(preferences);
               }},
        Tamper{"PreferencesDeleted", [](const auto& f, auto&) { std::filesystem::remove(f / "prefs.json"); }},
        Tamper{"PreferencesNotJson",
               [](const auto& f, auto&) { writePreferencesFile(f, "{\"hash\": \"12"); }},
        Tamper{"HashOfTheWrongKind",
               [](const auto& f, auto&) { writePreferencesFile(f, R"({"hash": 12, "Sound": 1})"); }},
        Tamper{"PreferencesTooLarge",
               [](const auto& f, auto&) {
                   // The padding alone is as long as the limit, so with the JSON around it the
                   // file exceeds the limit whatever its value is.
                   writePreferencesFile(
                       f, R"({"pad": ")" + std::string(engine::Preferences::MaxFileBytes, 'a') + R"("})");
               }},
        Tamper{"SidecarRemoved", removeSidecar},
        Tamper{"SidecarDamaged",
               [](const auto& f, auto&) {
                   // Two bytes stand where 64 digits and a newline belong, so the record cannot be
                   // read as a digest.
                   writeFile(f / "gamesave.save.sha256", Bytes{'x', '\n'});
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParamsTest, TheSecondRecordIsOneLineOfTheFilesDigest) {
    boot();
    const Bytes record = readFile(folder / "gamesave.save.sha256");
    const std::string digest = digestOf(profileFile());
    EXPECT_EQ(std::string(record.begin(), record.end()), digest + "\n");
    // No temporary file may remain beside the record once the boot is done.
    EXPECT_FALSE(std::filesystem::exists(folder / "gamesave.save.sha256.tmp"));
}

TEST_F(ParamsTest, FileThatPassesItsDigestButIsNoProfileIsKeptAside) {
    boot();
    // A well-formed stream of another class.
    const Bytes foreign =
        ByteBuilder().append(profileHead(newPlayerMembers(), "Ledger")).append(newPlayerTail()).bytes;
    // Both passes keep the file under the same time stamp, so the second must get the suffix "-2"
    // instead of overwriting the first.
    for (const char* keptAs :
         {"gamesave.save.unreadable-20250301T101500", "gamesave.save.unreadable-20250301T101500-2"}) {
        writeFile(profileFile(), foreign);
        // Recording the foreign file's own digest lets it pass the digest check, so it is refused
        // while being read as a profile. That is why it is kept as "unreadable" and not as
        // "unverified".
        process->preferences.SetString("hash", digestOf(profileFile()));
        ASSERT_TRUE(process->preferences.Flush());
        logLines.clear();

        boot();

        EXPECT_EQ(readFile(folder / keptAs), foreign);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(std::string("kept as ") + keptAs), std::string::npos) << logLines[0];
        EXPECT_TRUE(Params::profile.first);
        EXPECT_EQ(readFile(profileFile()), newPlayerStream());
        EXPECT_EQ(hashOnStorage(), digestOf(profileFile()));
    }
}

// How far a save got before the process was killed, and which profile the next boot must find.
// The steps, in order: w writePending, n namePending, d recordPendingDigest (where a file system has
// no second names), c commitPending; r is the rename alone, as storage may keep it of a folder not
// yet synced, without the digest name made before it.
struct Kill {
    const char* name;
    const char* steps;
    // Used with empty steps: the torn file is written separately, before the steps are walked.
    bool tornPending;  // the new file itself was cut short
    bool newProfileKept;
    friend void PrintTo(const Kill& c, std::ostream* out) { *out << c.name; }
};

class ParamsKillTest : public ParamsTest, public ::testing::WithParamInterface<Kill> {};

TEST_P(ParamsKillTest, NextBootFindsTheOldOrTheNewProfileWhole) {
    const Kill& kill = GetParam();
    saveProgress(100);
    Params::profile.Money = 200;
    const Bytes bytes = holdfast::ProfileWriter().write(Params::profile);
    // Works on the folder and preferences of the running process, so the single steps act on the
    // same state that SaveProfile() would.
    ProfileFileStore store(Params::GMPath, process->preferences);
    if (kill.tornPending) {
        // Half of the bytes stand for a write that was cut off. No digest name or hash is made for
        // them, so the boot has nothing that vouches for the pending file.
        ASSERT_TRUE(store.writePending(std::span(bytes).first(bytes.size() / 2)));
    }
    // Each letter is one step, run in the order of the string; "wn" writes and names the new file,
    // then stops as if killed before the rename.
    for (const char* step = kill.steps; *step != 0; ++step) {
        switch (*step) {
            case 'w':
                ASSERT_TRUE(store.writePending(bytes));
                break;
            case 'n':
                ASSERT_TRUE(store.namePending());
                break;
            case 'd':
                ASSERT_TRUE(store.recordPendingDigest());
                break;
            case 'c':
                ASSERT_TRUE(store.commitPending());
                break;
            case 'r':
                // Renames past the store, so the new bytes take the save's place while no record
                // of their digest exists.
                std::filesystem::rename(pendingFile(), profileFile());
                break;
            default:
                FAIL() << "no step " << *step;
        }
    }

    boot();

    EXPECT_EQ(Params::profile.Money, kill.newProfileKept ? 200u : 100u);
    EXPECT_FALSE(Params::profile.first);
    // Whichever profile wins, the boot must clear the leftover so that it cannot be taken up by a
    // later one.
    EXPECT_FALSE(std::filesystem::exists(pendingFile()));
    EXPECT_EQ(hashOnStorage(), digestOf(profileFile()));
    EXPECT_TRUE(std::filesystem::exists(folder / ("gamesave.save.sha256-" + digestOf(profileFile()))))
        << "the loaded file is named by its digest, ready for the next save";
}

// The outcome turns on whether the new bytes were vouched for before the kill. After "w" nothing
// names them, so 100 stays; after "wn" the name does and after "wd" the flushed hash does, so the
// boot completes the save and finds 200. After "wr" the unnamed new bytes already stand in the
// save's place, and the old profile has to come back through the second name that spells its
// digest.
INSTANTIATE_TEST_SUITE_P(Steps, ParamsKillTest,
                         ::testing::Values(Kill{"BeforeWriting", "", false, false},
                                           Kill{"WhileWritingTheNewFile", "", true, false},
                                           Kill{"AfterTheNewFileIsSynced", "w", false, false},
                                           Kill{"AfterTheNewFileIsNamed", "wn", false, true},
                                           Kill{"AfterTheRename", "wnc", false, true},
                                           Kill{"RenameKeptWithoutTheName", "wr", false, false},
                                           Kill{"UnnamedAfterTheDigestIsFlushed", "wd", false, true},
                                           Kill{"UnnamedAfterTheRename", "wdc", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParamsTest, ASaveNeedsNoPreferencesFile) {
    // Moves the preferences into a folder of their own before the first boot, so that they can be
    // broken later without touching the save's folder.
    preferencesFolder = folder / "settings";
    saveProgress(100);
    // The preference store can no longer write its file.
    std::filesystem::remove_all(preferencesFolder);
    // An ordinary file now stands where the folder was, so no path below it can be created. This
    // also holds for a user whom permission bits would not stop.
    writeFile(preferencesFolder, {});
    process->events.clear();

    Params::profile.Money = 200;
    Params::SaveProfile();

    EXPECT_EQ(readFile(profileFile()), holdfast::ProfileWriter().write(Params::profile));
    // Reads the running process's value in memory, which must be up to date although it could not
    // be written out.
    EXPECT_EQ(storedHash(), digestOf(profileFile()));
    EXPECT_EQ(process->events.entriesOfType("save").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / ("gamesave.save.sha256-" + digestOf(profileFile()))));
    boot();
    EXPECT_EQ(Params::profile.Money, 200u) << "found through the digest recorded beside the file";
}

TEST_F(ParamsTest, WithoutADigestNameASaveWhoseDigestCannotBeStoredKeepsThePreviousFile) {
    preferencesFolder = folder / "settings";
    saveProgress(100);
    const Bytes previous = readFile(profileFile());
    std::filesystem::remove_all(preferencesFolder);
    writeFile(preferencesFolder, {});
    process->events.clear();

    Params::profile.Money = 200;
    // Something else holds the new record's digest name: the save records "hash" before the rename.
    const std::string digest = ProfileFileStore::digestOf(holdfast::ProfileWriter().write(Params::profile));
    // A directory in that place keeps the second name from being made. The save then depends on
    // flushing "hash", which fails too, so it must give up before replacing the old file.
    std::filesystem::create_directory(folder / ("gamesave.save.sha256-" + digest));
    Params::SaveProfile();

    EXPECT_EQ(readFile(profileFile()), previous);
    // The value in memory must name the old file again. Left at the new digest, a later flush
    // would record a save that never took place.
    EXPECT_EQ(storedHash(), digestOf(profileFile()));
    EXPECT_TRUE(process->events.entriesOfType("save").empty());

    // Once the store works again the next save goes through, and a later boot finds it.
    std::filesystem::remove(preferencesFolder);
    std::filesystem::create_directory(preferencesFolder);
    Params::profile.Money = 300;
    Params::SaveProfile();
    // The pending file of the failed attempt must be gone as well, once a later save has
    // succeeded.
    EXPECT_FALSE(std::filesystem::exists(pendingFile()));
    boot();
    EXPECT_EQ(Params::profile.Money, 300u);
}

TEST_F(ParamsTest, SavesFailingOverAndOverLogOnlyAFewLines) {
    saveProgress(100);
    // Something that is no file stands where each new file would be written.
    std::filesystem::create_directory(pendingFile());
    // The entry inside keeps the directory from being removed by a plain remove, so the obstacle
    // outlasts every attempt.
    std::filesystem::create_directory(pendingFile() / "inside");
    logLines.clear();
    for (std::uint32_t save = 0; save < 1000; ++save) {
        Params::profile.Money = save;
        Params::SaveProfile();
    }
    // Waits for outstanding saves first, so that lines they log are part of the count.
    Params::finishSaves();
    // At least two lines show that the failure is reported more than once; at most 100 for 1000
    // failed saves show that the log does not grow with each one.
    EXPECT_GE(logLines.size(), 2u);
    EXPECT_LE(logLines.size(), 100u);
}

TEST(ParamsHashTest, GetHashGivesUppercaseDigitsOfTheWholeStream) {
    struct Case {
        std::string content;
        std::string digest;
    };
    const Case cases[] = {
        {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        // A million "a", read in many chunks.
        {std::string(1'000'000, 'a'), "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
    };
    for (const Case& c : cases) {
        std::istringstream stream(c.content);
        // A new digest object for each case keeps the state of one stream out of the next.
        holdfast::Sha256 digest;
        EXPECT_EQ(Params::GetHash(digest, stream), c.digest);
    }
}

TEST(ParamsHashTest, VerifyHashIgnoresLetterCaseOnly) {
    const std::string digest = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    struct Case {
        std::string stored;
        bool matches;
    };
    // The refused values are an empty record, one digit too few, one too many, and a full-length
    // digest whose first digit alone differs.
    const Case cases[] = {
        {digest, true},        {lowercase(digest), true},        {"", false}, {digest.substr(0, 63), false},
        {digest + "0", false}, {"CA" + digest.substr(2), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Params::VerifyHash(c.stored, digest), c.matches) << c.stored;
}

TEST(ParamsStaticsTest, ResetPutsEveryStaticBackToItsStartValue) {
    Params::GMPath = "/somewhere/gamesave.save";
    Params boot;
    // Points at a local object, so the reset must clear the pointer before the object's lifetime
    // ends with the test.
    Params::Instance = &boot;
    Params::profile.Money = 5;
    Params::language = "fr";
    Params::music = Params::sound = Params::vibrate = false;
    Params::soundloaded = true;
    // Background saving and the durable-save callback are switched on so that the reset has a
    // writer to take down; the two counters checked at the end must then read 0.
    Params::useBackgroundSaves(true);
    Params::whenSaveDurable([](const std::string&) {});
    const Profile* live = &Params::profile;

    Params::resetStatics();

    EXPECT_EQ(Params::GMPath, "");
    EXPECT_EQ(Params::Instance, nullptr);
    // The record is refilled in place: its address stays while its money goes from 5 back to 0.
    EXPECT_EQ(&Params::profile, live);
    EXPECT_EQ(Params::profile.Money, 0u);
    EXPECT_EQ(Params::language, "en");
    EXPECT_TRUE(Params::music && Params::sound && Params::vibrate);
    EXPECT_FALSE(Params::soundloaded);
    EXPECT_EQ(Params::lastSaveRequest(), 0u) << "no writer left from before";
    EXPECT_EQ(Params::lastDurableSave(), 0u);
}

}  // namespace

namespace {

// What may stand in the save's place or its leftover's: each must neither block the boot nor be
// read without bound.
struct Occupant {
    const char* name;
    std::function<void(const std::filesystem::path&)> place;
    friend void PrintTo(const Occupant& c, std::ostream* out) { *out << c.name; }
};

// Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never reaches
// an end. A boot that simply opened and read its file would hang on the first and read forever on
// the second, so the kind of file has to be checked beforehand.
const Occupant occupants[] = {
    {"Fifo", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
    {"LinkToDevZero",
     [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }},
};

class ParamsOccupantTest : public ParamsTest, public ::testing::WithParamInterface<Occupant> {};

TEST_P(ParamsOccupantTest, ASaveThatIsNoRegularFileIsKeptAsideAndTheBootGoesOn) {
    boot();
    // The path must be free first, since both mkfifo() and create_symlink() fail on an existing
    // name.
    std::filesystem::remove(profileFile());
    GetParam().place(profileFile());
    logLines.clear();
    boot();

    const auto aside = folder / "gamesave.save.unreadable-20250301T101500";
    // symlink_status() looks at the entry itself. The plain check would follow the link and report
    // on /dev/zero instead of on what was kept aside.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(aside)));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("not a regular file"), std::string::npos) << logLines[0];
    EXPECT_EQ(readFile(profileFile()), newPlayerStream());
}

TEST_P(ParamsOccupantTest, ALeftoverThatIsNoRegularFileIsDroppedAndTheProgressStays) {
    saveProgress(300);
    // The save before this leaves the pending name free, so the occupant can be placed there
    // directly.
    GetParam().place(pendingFile());
    boot();
    EXPECT_EQ(Params::profile.Money, 300u);
    // An unusable leftover is removed and not kept aside, since the real save is whole and still
    // holds the 300.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(pendingFile())));
}

INSTANTIATE_TEST_SUITE_P(Occupants, ParamsOccupantTest, ::testing::ValuesIn(occupants),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
