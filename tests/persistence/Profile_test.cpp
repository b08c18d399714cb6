/*
 * Pins down the player record: the defaults of a new player, the merge of a stored record into the
 * live one, the sums over the worlds and the debug listing. storedRecord supplies a well-filled
 * record, which UpdateProfile copies into a fresh Profile; the effects of the stored version's
 * upgrade then show up as differences from the copied values. Tables of cases drive the upgrades,
 * the mismatched list lengths and the sums. List index means world throughout, and a new player's
 * record has five of them.
 */
#include "persistence/Profile.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/system/Log.h"

namespace {
using holdfast::DateTime;
using holdfast::Profile;
using U32s = std::vector<std::uint32_t>;
using U64s = std::vector<std::uint64_t>;

TEST(ProfileTest, NewPlayerRecord) {
    const Profile p;
    EXPECT_EQ(p.Version, "release_02");
    EXPECT_TRUE(p.first);
    EXPECT_FALSE(p.hasAcceptedPrivacyPolicy);
    EXPECT_EQ(p.Finger, 0);
    EXPECT_TRUE(p.hasAds);
    EXPECT_EQ(p.Money, 0u);
    EXPECT_EQ(p.lastFreeCoins.raw(), 0u);
    EXPECT_EQ(p.MoneyCollected, 0u);
    EXPECT_EQ(p.MoneyBought, 0u);
    EXPECT_EQ(p.ExtractionBoost, 0u);
    EXPECT_EQ(p.Shield, 1u);
    EXPECT_EQ(p.WeaponSlower, 0u);
    EXPECT_EQ(p.NumberOfThemes, 5);
    EXPECT_EQ(p.hasTheme(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(p.currentTheme(), 0);
    // The parentheses matter: U32s(5, 0) is five zeros, while braces would make a list of the two
    // values 5 and 0.
    for (const U32s* list : {&p.BestScore(), &p.ResourceExtracted(), &p.NumberOfGames(), &p.BlocksTouched(),
                             &p.BlocksEmptied(), &p.Death(), &p.BoostersUsed()})
        EXPECT_EQ(*list, U32s(5, 0));
    EXPECT_EQ(p.TimeInGame(), U64s(5, 0));
    EXPECT_EQ(p.TimeOnBlock(), U64s(5, 0));
    EXPECT_EQ(p.BlocksTouchedTotal(), 0);
    EXPECT_EQ(p.GetNumberOfGames(), 0);
    EXPECT_EQ(p.GetBoosterUsed(), 0);
}

// A getter that returned a copy would still compile in these assignments, but the change would be
// lost by the next call.
TEST(ProfileTest, ListsAreChangedInPlaceThroughTheirGetters) {
    Profile p;
    p.BestScore()[2] = 40;
    p.hasTheme()[3] = true;
    EXPECT_EQ(p.BestScore()[2], 40u);
    EXPECT_TRUE(p.hasTheme()[3]);
}

// A stored record with a distinct value in every member, as a player well into the game has.
Profile storedRecord(const std::string& version) {
    Profile p;
    p.Version = version;
    p.first = false;
    p.hasAcceptedPrivacyPolicy = true;
    p.Finger = 2;
    p.hasAds = false;
    p.Money = 1200;
    p.lastFreeCoins = DateTime::fromCivil(2024, 6, 1, 8, 0, 0, DateTime::Kind::Local);
    p.MoneyCollected = 3400;
    p.MoneyBought = 50;
    p.ExtractionBoost = 6;
    p.Shield = 3;
    p.WeaponSlower = 7;
    p.hasTheme({true, true, true, true, true});
    p.currentTheme(3);
    // In these lists the tens digit tells the list and the units digit the world, so a misplaced
    // value gives itself away: 43 is world 3 of ResourceExtracted and can't be mistaken for
    // anything else.
    p.BestScore({30, 31, 32, 33, 34});
    p.ResourceExtracted({40, 41, 42, 43, 44});
    p.NumberOfGames({50, 51, 52, 53, 54});
    p.TimeInGame({10, 11, 12, 13, 14});
    p.BlocksTouched({60, 61, 62, 63, 64});
    p.BlocksEmptied({70, 71, 72, 73, 74});
    p.TimeOnBlock({20, 21, 22, 23, 24});
    p.Death({80, 81, 82, 83, 84});
    p.BoostersUsed({90, 91, 92, 93, 94});
    return p;
}

// What each stored version's upgrade does; every later row's effects apply to earlier versions too.
struct Upgrade {
    const char* version;
    // Added to the stored shields, not put in their place: 3 stored and 1 extra make 4.
    std::uint32_t extraShields;
    // Concerns the first two entries of both TimeInGame and TimeOnBlock; the later worlds keep
    // their times.
    bool timesOfWorlds01Cleared;
    bool moneyBoughtCleared;
    bool bestOfWorlds01Cleared;
    // The live record ends with first set again and Finger back at 0, although the stored one had
    // finished its first launch with Finger at 2.
    bool firstLaunchReplayed;
    // Only world 0 stays owned, and it becomes the current one, since the stored choice of world 3
    // is no longer available.
    bool worldsLockedToValley;
    friend void PrintTo(const Upgrade& c, std::ostream* out) { *out << c.version; }
};

class ProfileUpgradeTest : public ::testing::TestWithParam<Upgrade> {};

// Each row of the table is one stored version. For indev_05, MoneyBought stays 50 and the times
// stay whole, but BestScore becomes {0, 0, 32, 33, 34}, the first launch is replayed and the
// worlds are locked. Whatever the stored version, the live record ends as release_02.
TEST_P(ProfileUpgradeTest, CopiesTheStoredRecordAndUpgradesItsVersion) {
    const Upgrade& u = GetParam();
    Profile live;
    live.UpdateProfile(storedRecord(u.version));

    EXPECT_EQ(live.Version, "release_02");
    EXPECT_EQ(live.NumberOfThemes, 5);
    EXPECT_EQ(live.Money, 1200u);
    EXPECT_EQ(live.MoneyCollected, 3400u);
    EXPECT_EQ(live.ExtractionBoost, 6u);
    EXPECT_EQ(live.WeaponSlower, 7u);
    EXPECT_EQ(live.Shield, 3u + u.extraShields);
    EXPECT_EQ(live.lastFreeCoins, DateTime::fromCivil(2024, 6, 1, 8, 0, 0, DateTime::Kind::Local));
    EXPECT_TRUE(live.hasAcceptedPrivacyPolicy);
    EXPECT_FALSE(live.hasAds);
    EXPECT_EQ(live.MoneyBought, u.moneyBoughtCleared ? 0u : 50u);
    EXPECT_EQ(live.first, u.firstLaunchReplayed);
    EXPECT_EQ(live.Finger, u.firstLaunchReplayed ? 0 : 2);
    EXPECT_EQ(live.hasTheme(), u.worldsLockedToValley ? (std::vector<bool>{true, false, false, false, false})
                                                      : std::vector<bool>(5, true));
    EXPECT_EQ(live.currentTheme(), u.worldsLockedToValley ? 0 : 3);
    EXPECT_EQ(live.TimeInGame(),
              u.timesOfWorlds01Cleared ? (U64s{0, 0, 12, 13, 14}) : (U64s{10, 11, 12, 13, 14}));
    EXPECT_EQ(live.TimeOnBlock(),
              u.timesOfWorlds01Cleared ? (U64s{0, 0, 22, 23, 24}) : (U64s{20, 21, 22, 23, 24}));
    EXPECT_EQ(live.BestScore(),
              u.bestOfWorlds01Cleared ? (U32s{0, 0, 32, 33, 34}) : (U32s{30, 31, 32, 33, 34}));
    // No upgrade touches the lists from here on, so they must arrive complete for every version.
    EXPECT_EQ(live.ResourceExtracted(), (U32s{40, 41, 42, 43, 44}));
    EXPECT_EQ(live.NumberOfGames(), (U32s{50, 51, 52, 53, 54}));
    EXPECT_EQ(live.BlocksTouched(), (U32s{60, 61, 62, 63, 64}));
    EXPECT_EQ(live.BlocksEmptied(), (U32s{70, 71, 72, 73, 74}));
    EXPECT_EQ(live.Death(), (U32s{80, 81, 82, 83, 84}));
    EXPECT_EQ(live.BoostersUsed(), (U32s{90, 91, 92, 93, 94}));
}

// INDEV_01 and beta_9 match no known version, as the comparison minds upper and lower case: their
// records are copied without any upgrade effect and still end as release_02.
INSTANTIATE_TEST_SUITE_P(EveryStoredVersion, ProfileUpgradeTest,
                         ::testing::Values(Upgrade{"indev_01", 1, true, true, true, true, true},
                                           Upgrade{"indev_02", 0, true, true, true, true, true},
                                           Upgrade{"indev_03", 0, true, true, true, true, true},
                                           Upgrade{"indev_04", 0, false, true, true, true, true},
                                           Upgrade{"indev_05", 0, false, false, true, true, true},
                                           Upgrade{"indev_06", 0, false, false, false, true, true},
                                           Upgrade{"indev_07", 0, false, false, false, false, true},
                                           Upgrade{"indev_08", 0, false, false, false, false, false},
                                           Upgrade{"release_01", 0, false, false, false, false, false},
                                           Upgrade{"release_02", 0, false, false, false, false, false},
                                           Upgrade{"INDEV_01", 0, false, false, false, false, false},
                                           Upgrade{"beta_9", 0, false, false, false, false, false},
                                           Upgrade{"", 0, false, false, false, false, false}),
                         [](const auto& info) {
                             // The result becomes part of the test's name, which gtest requires to
                             // be non-empty and unique within the suite.
                             const std::string name = info.param.version;
                             return name.empty() ? std::string("empty") : name;
                         });

TEST(ProfileTest, FingerIsNotCopiedWhileTheStoredFirstLaunchIsUnfinished) {
    Profile stored = storedRecord("release_02");
    // Needed because storedRecord returns a finished first launch, with which the stored Finger of
    // 2 would be copied.
    stored.first = true;
    Profile live;
    live.Finger = 4;
    live.UpdateProfile(stored);
    EXPECT_TRUE(live.first);
    EXPECT_EQ(live.Finger, 4);  // the live value is kept, which at boot is the new player's 0
}

// A stored record whose number of worlds or list lengths differ from the live record's five.
struct Mismatch {
    const char* name;
    std::int32_t storedWorlds;
    std::size_t storedLength;
    std::size_t copied;  // how many leading worlds take the stored values
    friend void PrintTo(const Mismatch& c, std::ostream* out) { *out << c.name; }
};

class ProfileMismatchTest : public ::testing::TestWithParam<Mismatch> {};

// The number of worlds copied is the smallest of the stored world count, the stored list length
// and the live five, and never below zero: 5 worlds with lists of 3 give 3, and 2 worlds with
// lists of 5 give 2.
TEST_P(ProfileMismatchTest, CopiesOnlyTheWorldsBothRecordsHave) {
    const Mismatch& m = GetParam();
    Profile stored;
    stored.NumberOfThemes = m.storedWorlds;
    stored.hasTheme(std::vector<bool>(m.storedLength, true));
    stored.BestScore(U32s(m.storedLength, 7));
    stored.TimeOnBlock(U64s(m.storedLength, 8));
    stored.BoostersUsed(U32s(m.storedLength, 9));
    Profile live;
    // Ones instead of the default zeros, to tell a world that kept its live score from one that
    // was reset.
    live.BestScore(U32s(5, 1));

    live.UpdateProfile(stored);

    // The loop indexes both lists up to world 4, so a wrong length has to end the test here.
    ASSERT_EQ(live.BestScore().size(), 5u);
    ASSERT_EQ(live.hasTheme().size(), 5u);
    for (std::size_t world = 0; world < 5; ++world) {
        const bool copied = world < m.copied;
        EXPECT_EQ(live.BestScore()[world], copied ? 7u : 1u) << "world " << world;
        // World 0 is owned in every case, because the live record starts as a new player's.
        EXPECT_EQ(live.hasTheme()[world], copied || world == 0) << "world " << world;
        EXPECT_EQ(live.TimeOnBlock()[world], copied ? 8u : 0u) << "world " << world;
        EXPECT_EQ(live.BoostersUsed()[world], copied ? 9u : 0u) << "world " << world;
    }
    // The stored count only limits the copying; the live record keeps its own, even against -1 or
    // 7.
    EXPECT_EQ(live.NumberOfThemes, 5);
}

// The extreme counts guard the loop limit: -1 taken as unsigned would pass for a huge number of
// worlds, and the largest 32-bit value must still stop at the end of the lists.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ProfileMismatchTest,
    ::testing::Values(Mismatch{"MoreWorldsThanLive", 7, 7, 5}, Mismatch{"ListsShorterThanWorlds", 5, 3, 3},
                      Mismatch{"ListsLongerThanWorlds", 2, 5, 2}, Mismatch{"NoWorlds", 0, 5, 0},
                      Mismatch{"NegativeWorlds", -1, 5, 0}, Mismatch{"EmptyLists", 5, 0, 0},
                      Mismatch{"HugeWorldCount", std::numeric_limits<std::int32_t>::max(), 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The indev_01 upgrade clears worlds 0 and 1, but these lists have one entry or none. The single
// time is reset to 0, and the lists must neither grow nor be written past their end.
TEST(ProfileTest, UpgradesOfAnEarlyVersionStayInsideShortLiveLists) {
    Profile live;
    live.hasTheme({true});
    live.BestScore({});
    live.TimeInGame({5});
    live.TimeOnBlock({});
    live.UpdateProfile(storedRecord("indev_01"));
    EXPECT_EQ(live.hasTheme(), std::vector<bool>{true});
    EXPECT_TRUE(live.BestScore().empty());
    EXPECT_EQ(live.TimeInGame(), U64s{0});
}

struct Sum {
    const char* name;
    std::int32_t worlds;
    U32s values;
    std::int32_t expected;
    friend void PrintTo(const Sum& c, std::ostream* out) { *out << c.name; }
};

class ProfileSumTest : public ::testing::TestWithParam<Sum> {};

// The same values go into three lists, as each total follows the same rule: add at most
// NumberOfThemes entries, stop at the list's end and keep the low 32 bits as a signed number.
TEST_P(ProfileSumTest, SumsOverTheWorldsWrapInSigned32Bits) {
    const Sum& s = GetParam();
    Profile p;
    p.NumberOfThemes = s.worlds;
    p.BlocksTouched(s.values);
    p.NumberOfGames(s.values);
    p.BoostersUsed(s.values);
    EXPECT_EQ(p.BlocksTouchedTotal(), s.expected);
    EXPECT_EQ(p.GetNumberOfGames(), s.expected);
    EXPECT_EQ(p.GetBoosterUsed(), s.expected);
}

// 0xFFFFFFFF + 2 is 0x100000001, whose low 32 bits are 1; 0x7FFFFFFF + 1 is 0x80000000, the lowest
// signed value.
INSTANTIATE_TEST_SUITE_P(
    Totals, ProfileSumTest,
    ::testing::Values(
        Sum{"Plain", 5, {1, 2, 3, 4, 5}, 15}, Sum{"WrapsPastUnsignedMax", 5, {0xFFFFFFFFu, 2, 0, 0, 0}, 1},
        Sum{"WrapsToNegative", 5, {0x7FFFFFFFu, 1, 0, 0, 0}, std::numeric_limits<std::int32_t>::min()},
        Sum{"OnlyTheFirstNumberOfThemes", 3, {1, 2, 3, 4, 5}, 6}, Sum{"StopsAtTheListEnd", 5, {1, 2}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileTest, DebugStatsWritesTheCoinsBoostersAndOneLinePerWorld) {
    Profile p = storedRecord("release_02");
    std::vector<std::string> lines;
    auto previous = engine::Log::setSink([&lines](std::string_view line) { lines.emplace_back(line); });
    p.DebugStats();
    // The sink refers to the local lines, so it has to be replaced before the test ends, and
    // before the ASSERT below, which returns at once when it fails.
    engine::Log::setSink(previous);

    // Five lines of totals, then one for each of the five worlds, so world 4 is at index 9.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Money : 1200");
    EXPECT_EQ(lines[1], "MoneyCollected : 3400");
    EXPECT_EQ(lines[2], "ExtractionBoost : 6");
    EXPECT_EQ(lines[3], "Shield : 3");
    EXPECT_EQ(lines[4], "WeaponSlower : 7");
    // \xC2\xB0 is the degree sign in UTF-8. The space after it also ends the escape, which would
    // otherwise take in a following digit.
    EXPECT_EQ(
        lines[5],
        "Theme n\xC2\xB0 0 | BestScore : 30 | ResourceExtracted : 40 | NumberOfGames : 50 | TimeInGame : 10"
        " | BlocksTouched : 60 | BlocksEmptied : 70 | TimeOnBlock : 20 | Death : 80 | BoostersUsed : 90");
    EXPECT_EQ(
        lines[9],
        "Theme n\xC2\xB0 4 | BestScore : 34 | ResourceExtracted : 44 | NumberOfGames : 54 | TimeInGame : 14"
        " | BlocksTouched : 64 | BlocksEmptied : 74 | TimeOnBlock : 24 | Death : 84 | BoostersUsed : 94");
}

}  // namespace
