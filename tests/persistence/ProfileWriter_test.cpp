/*
 * Holds the writer to the stored format by comparing its output with streams that StreamBytes.h
 * assembles from a list of records. One test takes the new player's stream as it is, another
 * patches single values into it at the places where the writer must put them. The rest check the
 * array capacity rule and read lists of unusual lengths back through ProfileReader.
 */
#include "persistence/ProfileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "StreamBytes.h"
#include "persistence/ProfileReader.h"

namespace {
using holdfast::Profile;
using holdfast::ProfileWriter;
using namespace persistencetest;

// Shows where two streams first differ, which a byte dump of 3 KB does not.
::testing::AssertionResult sameBytes(const Bytes& actual, const Bytes& expected) {
    const std::size_t common = std::min(actual.size(), expected.size());
    // Contents are compared before lengths, so a stream cut short after correct bytes is reported
    // by its size. The casts to int print numbers, where a plain byte would print as a character.
    for (std::size_t i = 0; i < common; ++i)
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure() << "first difference at byte " << i << ": " << int(actual[i])
                                                 << " instead of " << int(expected[i]);
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " bytes instead of " << expected.size();
    return ::testing::AssertionSuccess();
}

TEST(ProfileWriterTest, NewPlayerFileMatchesTheRecordListByteForByte) {
    EXPECT_TRUE(sameBytes(ProfileWriter().write(Profile()), newPlayerStream()));
}

TEST(ProfileWriterTest, ValuesLandInTheirMembersAndSlots) {
    Profile p;
    p.first = false;
    p.Finger = -3;
    // Four different bytes reveal a wrong byte order: the stream must hold D4 C3 B2 A1.
    p.Money = 0xA1B2C3D4u;
    p.lastFreeCoins = holdfast::DateTime::fromRaw(0x8123456789ABCDEFull);
    p.Shield = 9;
    p.hasTheme()[4] = true;
    p.currentTheme(4);
    p.TimeInGame()[4] = 0x1122334455667788ull;

    // The indexes below follow the stored order of the members: 1 is first, 3 Finger, 5 Money, 6
    // lastFreeCoins, 10 Shield and 14 currentTheme.
    std::vector<MemberBytes> members = newPlayerMembers();
    members[1].value = {0};
    members[3].value = ByteBuilder().i32(-3).bytes;
    members[5].value = ByteBuilder().u32(0xA1B2C3D4u).bytes;
    members[6].value = ByteBuilder().u64(0x8123456789ABCDEFull).bytes;
    members[10].value = ByteBuilder().u32(9).bytes;
    members[14].value = ByteBuilder().i32(4).bytes;
    Bytes tail = newPlayerTail();
    Bytes expected = ByteBuilder().append(profileHead(members)).append(tail).bytes;
    // hasTheme's array: type and id header of 9 bytes after its record code, then 8 flags.
    const Bytes hasThemeArray = ByteBuilder().u8(15).i32(14).i32(8).u8(1).bytes;
    const auto at = std::search(expected.begin(), expected.end(), hasThemeArray.begin(), hasThemeArray.end());
    ASSERT_NE(at, expected.end());
    *(at + static_cast<std::ptrdiff_t>(hasThemeArray.size()) + 4) = 1;
    // Array 18 holds the items of list 8, which the TimeInGame member refers to.
    const Bytes timeArray = ByteBuilder().u8(15).i32(18).i32(8).u8(16).bytes;
    const auto time = std::search(expected.begin(), expected.end(), timeArray.begin(), timeArray.end());
    ASSERT_NE(time, expected.end());
    const Bytes value = ByteBuilder().u64(0x1122334455667788ull).bytes;
    // Skips the 10 header bytes and four slots of 8 bytes, so the value fills bytes 32 to 39 of
    // the array's data.
    std::copy(value.begin(), value.end(), time + static_cast<std::ptrdiff_t>(timeArray.size()) + 4 * 8);

    EXPECT_TRUE(sameBytes(ProfileWriter().write(p), expected));
}

struct Capacity {
    std::size_t count;
    std::size_t capacity;
    friend void PrintTo(const Capacity& c, std::ostream* out) { *out << c.count; }
};

class ProfileWriterCapacityTest : public ::testing::TestWithParam<Capacity> {};

// The capacity starts at 4 and doubles when full, so 5 items take 8 slots and 17 take 32; an empty
// list has none.
TEST_P(ProfileWriterCapacityTest, ArraysHoldTheCapacityOfAListGrownOneByOne) {
    EXPECT_EQ(ProfileWriter::capacityFor(GetParam().count), GetParam().capacity);
}

INSTANTIATE_TEST_SUITE_P(Counts, ProfileWriterCapacityTest,
                         ::testing::Values(Capacity{0, 0}, Capacity{1, 4}, Capacity{4, 4}, Capacity{5, 8},
                                           Capacity{8, 8}, Capacity{9, 16}, Capacity{17, 32}));

TEST(ProfileWriterTest, ListsOfOtherLengthsReadBackWhole) {
    Profile p;
    // Nine scores need 16 slots, so the reader must drop the seven unused ones by going by the
    // list's size.
    p.BestScore({1, 2, 3, 4, 5, 6, 7, 8, 9});
    p.Death({});
    p.hasTheme({true, true});
    const auto read = holdfast::ProfileReader().read(ProfileWriter().write(p));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->BestScore(), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(read->Death().empty());
    EXPECT_EQ(read->hasTheme(), (std::vector<bool>{true, true}));
}

}  // namespace
