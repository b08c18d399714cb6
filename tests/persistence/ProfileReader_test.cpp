/*
 * Checks that the profile reader accepts the streams the game writes, copes with harmless
 * differences and refuses damaged input with a reason. Test streams come from ProfileWriter or
 * from the new-player builders. They are altered either as a list of members before the bytes are
 * put together, or by swapping a byte pattern in the finished stream. The last two tests go
 * through the whole stream, cutting it at each length and overwriting each byte in turn.
 */
#include "persistence/ProfileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>

#include "ProfileExpectations.h"
#include "StreamBytes.h"
#include "persistence/ProfileWriter.h"

namespace {
using holdfast::Profile;
using holdfast::ProfileReader;
using holdfast::ProfileWriter;
using namespace persistencetest;

// The stream with the first occurrence of `from` replaced by `to`; fails the test if absent.
Bytes replaced(Bytes bytes, const Bytes& from, const Bytes& to) {
    // Only the first match is replaced, so a pattern must be long enough that its first occurrence
    // is the intended place.
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    if (at == bytes.end()) {
        // ADD_FAILURE marks the test as failed but does not stop it, so the unchanged stream is
        // returned for the caller to go on with.
        ADD_FAILURE() << "pattern not in the stream";
        return bytes;
    }
    // The position is kept as an offset because erase invalidates the iterator. The new bytes may
    // be longer or shorter than the old ones.
    const auto offset = at - bytes.begin();
    bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(bytes.begin() + offset, to.begin(), to.end());
    return bytes;
}

Bytes i32(std::int32_t value) {
    return ByteBuilder().i32(value).bytes;
}
// The first argument is a copy, so shared streams and patterns passed in stay unchanged.
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ProfileReaderTest, SaveThenReadReproducesEveryMember) {
    const Profile stored = distinctRecord();
    const auto read = ProfileReader().read(ProfileWriter().write(stored));
    ASSERT_TRUE(read) << read.error();
    // Checked separately because expectSameProgress leaves the version out.
    EXPECT_EQ(read->Version, stored.Version);
    expectSameProgress(*read, stored);
}

TEST(ProfileReaderTest, ReadsTheNewPlayerStreamBuiltFromTheRecordList) {
    const auto read = ProfileReader().read(newPlayerStream());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->Version, "release_02");
    // Apart from its version, a new player's stream must equal a default-constructed Profile.
    expectSameProgress(*read, Profile());
}

// Streams that differ from the game's own in ways the reader must take in stride.
struct Variant {
    const char* name;
    // Edits the member list before it becomes bytes, so names, types and values move together.
    std::function<void(std::vector<MemberBytes>&)> change;
    std::function<void(const Profile&)> check;
    friend void PrintTo(const Variant& c, std::ostream* out) { *out << c.name; }
};

class ProfileReaderVariantTest : public ::testing::TestWithParam<Variant> {};

TEST_P(ProfileReaderVariantTest, FindsMembersByTheirStoredNames) {
    std::vector<MemberBytes> members = newPlayerMembers();
    // Three members get values a new player would not have, so a value that lands in the wrong
    // member is noticed. The indices follow the order of newPlayerMembers and must be kept in step
    // with it.
    members[5].value = i32(777);  // Money
    members[10].value = i32(4);   // Shield
    members[14].value = i32(2);   // currentTheme
    // Runs after the values are set, so a variant may reorder or remove members without disturbing
    // those assignments.
    GetParam().change(members);
    // The head is built from the changed members, while the tail is the unchanged new-player one.
    const auto read = ProfileReader().read(cat(profileHead(members), newPlayerTail()));
    ASSERT_TRUE(read) << read.error();
    GetParam().check(*read);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ProfileReaderVariantTest,
    ::testing::Values(
        Variant{"MembersInReverseOrder", [](auto& m) { std::reverse(m.begin(), m.end()); },
                [](const Profile& p) {
                    EXPECT_EQ(p.Money, 777u);
                    EXPECT_EQ(p.Shield, 4u);
                    EXPECT_EQ(p.currentTheme(), 2);
                    EXPECT_EQ(p.hasTheme(), (std::vector<bool>{true, false, false, false, false}));
                }},
        Variant{"MissingMembersKeepNewPlayerValues",
                [](auto& m) {
                    std::erase_if(
                        m, [](const MemberBytes& b) { return b.name == "hasAds" || b.name == "Finger"; });
                },
                [](const Profile& p) {
                    // With both members gone from the stream, the profile must still show ads on
                    // and finger 0, while Money is read as usual.
                    EXPECT_TRUE(p.hasAds);
                    EXPECT_EQ(p.Finger, 0);
                    EXPECT_EQ(p.Money, 777u);
                }},
        Variant{
            "UnknownMembersAreIgnored",
            [](auto& m) {
                // One unknown member goes into the middle and one at the end. The reader has to
                // step over their values by the right number of bytes, or Money and Shield, which
                // come later, would be misread.
                m.insert(m.begin() + 3, MemberBytes{"Rank", 0, {8}, i32(99)});
                m.push_back(MemberBytes{"Nickname", 1, {}, ByteBuilder().u8(6).i32(40).text("ann").bytes});
            },
            [](const Profile& p) {
                EXPECT_EQ(p.Money, 777u);
                EXPECT_EQ(p.Shield, 4u);
            }},
        Variant{
            "VersionByReferenceToALaterText",
            [](auto& m) {
                // The version refers to id 40, which is defined only by the last member. The
                // reference can therefore not be resolved at the moment it is met.
                m[0].value = reference(40);
                m.push_back(MemberBytes{"Note", 1, {}, ByteBuilder().u8(6).i32(40).text("indev_03").bytes});
            },
            [](const Profile& p) { EXPECT_EQ(p.Version, "indev_03"); }},
        Variant{"NullVersion", [](auto& m) { m[0].value = {10}; },
                [](const Profile& p) { EXPECT_EQ(p.Version, ""); }},
        Variant{"BooleanOtherThanOne", [](auto& m) { m[2].value = {2}; },
                [](const Profile& p) { EXPECT_TRUE(p.hasAcceptedPrivacyPolicy); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileReaderTest, ListsTakeTheFirstSizeValuesOfTheirArray) {
    // Lowers the stored size of the list that refers to array 15 from 5 to 3; the array itself
    // keeps its eight slots.
    Bytes stream = replaced(newPlayerStream(), cat(reference(15), i32(5)), cat(reference(15), i32(3)));
    ByteBuilder filled;
    filled.u8(15).i32(15).i32(8).u8(15);
    // All eight slots get a value, 1 to 8, so reading past the size would show as extra numbers.
    for (std::uint32_t v = 1; v <= 8; ++v) filled.u32(v);
    Bytes empty = ByteBuilder().u8(15).i32(15).i32(8).u8(15).bytes;
    // The search pattern needs the array's contents too: eight empty slots of four bytes are 32
    // zeros, the same length as the values that replace them.
    empty.resize(empty.size() + 32, 0);
    stream = replaced(stream, empty, filled.bytes);

    const auto read = ProfileReader().read(stream);
    ASSERT_TRUE(read) << read.error();
    // Size 3 gives 1, 2 and 3. The values 4 to 8 are spare slots and must not appear.
    EXPECT_EQ(read->BestScore(), (std::vector<std::uint32_t>{1, 2, 3}));
}

// Damaged or foreign streams: each must fail cleanly with a reason.
struct Damage {
    const char* name;
    // A function rather than finished bytes, so the stream is built inside the running test, where
    // a pattern that is not found counts against that very case.
    std::function<Bytes()> stream;
    friend void PrintTo(const Damage& c, std::ostream* out) { *out << c.name; }
};

class ProfileReaderDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(ProfileReaderDamageTest, FailsWithAReason) {
    const auto read = ProfileReader().read(GetParam().stream());
    EXPECT_FALSE(read);
    EXPECT_FALSE(read.error().empty());
}

// Built on first use and then shared by all cases, so callers work on a copy when they change
// bytes.
const Bytes& valid() {
    static const Bytes stream = newPlayerStream();
    return stream;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
Bytes garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// The valid stream with one pattern replaced.
std::function<Bytes()> patch(Bytes from, Bytes to) {
    // Both patterns are captured by value because the returned function outlives the arguments.
    return [from, to] { return replaced(valid(), from, to); };
}

const Bytes ProfileName = ByteBuilder().text("Profile").bytes;
// The byte after this prefix gives the element type, which some cases below append and change.
// Lengths are stored lowest byte first, so FF FF FF 7F is 2147483647 and four FF bytes are -1.
const Bytes HasThemeArray = {15, 14, 0, 0, 0, 8, 0, 0, 0};  // record, id 14, length 8
const Bytes FirstMemberTypes = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};

// Each patch case alters one pattern and leaves the rest of a valid stream alone, so the failure
// can be traced to that pattern. Sizes sit just outside the limits: the array has eight slots, so
// 9 is the first size too large and -1 the first below zero. Oversized adds MaxFileBytes zeros to
// a valid stream, which exceeds the limit however long that stream is.
INSTANTIATE_TEST_SUITE_P(
    Streams, ProfileReaderDamageTest,
    ::testing::Values(
        Damage{"Empty", [] { return Bytes{}; }}, Damage{"Garbage", [] { return garbage(1600, 7); }},
        Damage{"GarbageAfterAHeader",
               [] { return cat(Bytes(valid().begin(), valid().begin() + 17), garbage(500, 8)); }},
        Damage{"Oversized", [] { return cat(valid(), Bytes(ProfileReader::MaxFileBytes, 0)); }},
        Damage{"BytesAfterTheEnd", [] { return cat(valid(), {0}); }},
        Damage{"NoMessageEnd", [] { return Bytes(valid().begin(), valid().end() - 1); }},
        Damage{"UnknownRecordType", [] { return cat(Bytes(valid().begin(), valid().end() - 1), {22}); }},
        Damage{"OtherFormatVersion", patch({0xFF, 0xFF, 0xFF, 0xFF, 1, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 2, 0})},
        Damage{"WrongClass", patch(ProfileName, ByteBuilder().text("Profilo").bytes)},
        Damage{"RootIsAList", patch({0, 1, 0, 0, 0}, {0, 4, 0, 0, 0})},
        Damage{"RootMissing", patch({0, 1, 0, 0, 0}, {0, 99, 0, 0, 0})},
        Damage{"MemberOfAnotherType", patch({1, 1, 8, 1, 15, 13}, {1, 1, 8, 1, 8, 13})},
        Damage{"UnsupportedRecordAsMember", patch(reference(4), {22, 4, 0, 0, 0})},
        Damage{"InlineObjectAsMember", patch(reference(4), {5, 4, 0, 0, 0})},
        Damage{"DanglingReference", patch(reference(5), reference(99))},
        Damage{"RepeatedObjectId", patch({1, 6, 0, 0, 0, 5}, {1, 5, 0, 0, 0, 5})},
        Damage{"LayoutFromAnUnknownObject", patch({1, 6, 0, 0, 0, 5}, {1, 6, 0, 0, 0, 99})},
        Damage{"LayoutFromAText", patch({1, 6, 0, 0, 0, 5}, {1, 6, 0, 0, 0, 3})},
        Damage{"ListPointsAtTheArray", patch(cat(reference(4), i32(0)), cat(reference(14), i32(0)))},
        Damage{"ListItemsAreAText", patch(reference(14), reference(3))},
        Damage{"ListItemsOfAnotherElementType", patch(cat(HasThemeArray, {1}), cat(HasThemeArray, {2}))},
        Damage{"SizeBeyondTheArray", patch(cat(reference(14), i32(5)), cat(reference(14), i32(9)))},
        Damage{"NegativeSize", patch(cat(reference(14), i32(5)), cat(reference(14), i32(-1)))},
        Damage{"HugeArrayLength", patch(HasThemeArray, {15, 14, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})},
        Damage{"NegativeArrayLength", patch(HasThemeArray, {15, 14, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        Damage{"ArrayOfTexts", patch(cat(HasThemeArray, {1}), cat(HasThemeArray, {18}))},
        Damage{"HugeMemberCount", patch(cat(ProfileName, i32(24)), cat(ProfileName, i32(0x7FFFFFFF)))},
        Damage{"NegativeMemberCount", patch(cat(ProfileName, i32(24)), cat(ProfileName, i32(-24)))},
        Damage{"HugeTextLength", patch(ProfileName, {0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
        Damage{"EndlessTextLength", patch(ProfileName, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        Damage{"UnknownLibrary", patch({12, 2, 0, 0, 0}, {12, 7, 0, 0, 0})},
        Damage{
            "BinaryTypeOutOfRange",
            patch(FirstMemberTypes, cat(Bytes(FirstMemberTypes.begin(), FirstMemberTypes.end() - 1), {9}))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileReaderTest, EveryCutShortStreamFails) {
    const Bytes& stream = valid();
    // Lengths run from 0 to one byte short of the whole, since the full stream is valid.
    for (std::size_t length = 0; length < stream.size(); ++length) {
        const auto read = ProfileReader().read(std::span(stream.data(), length));
        EXPECT_FALSE(read) << "cut at " << length;
    }
}

TEST(ProfileReaderTest, AnySingleDamagedByteReadsOrFailsCleanly) {
    const Bytes& stream = valid();
    for (std::size_t at = 0; at < stream.size(); ++at) {
        // The values cover both ends of a byte and both sides of its top bit. Each one is written
        // into a fresh copy, so only one byte differs at a time.
        for (const std::uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
            Bytes damaged = stream;
            damaged[at] = value;
            const auto read = ProfileReader().read(damaged);
            // Success is allowed: a changed byte inside a number gives another valid number, and
            // some bytes already hold the value written. What must hold then is that list sizes
            // stay within their arrays.
            if (read) {
                // A list never takes more values than its eight-slot array holds.
                EXPECT_LE(read->hasTheme().size(), 8u) << "byte " << at;
                EXPECT_LE(read->TimeOnBlock().size(), 8u) << "byte " << at;
            } else {
                EXPECT_FALSE(read.error().empty());
            }
        }
    }
}

}  // namespace
