/*
 * Exercises three static functions of LanguageTable: read, parseId and validUtf8. Tables of cases
 * drive the first three suites, so a new case is a new row of data; the last test cuts and damages
 * the French table byte by byte. A reading carries its entries together with a problem text, and
 * the cases fix how the two combine: a bad element keeps the entries before it, while a document
 * that is not well-formed gives none.
 */
#include "localisation/LanguageTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "LocalisationFixture.h"

namespace {

using holdfast::LanguageTable;
using Entries = LanguageTable::Entries;

// The name becomes part of the gtest name, so it has to be unique in the suite and made of
// letters, digits or underscores. The document is a std::string because one case contains null
// bytes.
struct DocumentCase {
    const char* name;
    std::string document;
    Entries entries;
    const char* problem;  // a part of the problem reported, or empty when the whole document is read
};

// gtest finds this by argument-dependent lookup and prints the name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const DocumentCase& c, std::ostream* out) {
    *out << c.name;
}

class LanguageTableDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(LanguageTableDocument, GivesTheEntriesUpToTheFirstBadElement) {
    const DocumentCase& c = GetParam();
    const LanguageTable::Reading reading = LanguageTable::read(c.document);
    EXPECT_EQ(reading.entries, c.entries);
    // Searching for an empty string succeeds in any text, so a case without a problem needs the
    // exact comparison; the search below would pass whatever was reported.
    if (std::string(c.problem).empty())
        EXPECT_EQ(reading.problem, "");
    else
        EXPECT_NE(reading.problem.find(c.problem), std::string::npos) << reading.problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageTableDocument,
    ::testing::Values(
        DocumentCase{
            "BackslashNBreaksTheLine", R"(<t><ui id="1">Hold\nfast</ui></t>)", {{1, "Hold\nfast"}}, ""},
        DocumentCase{"OnlyUiElementsAreEntries",
                     R"(<t><ui id="1">a</ui><text id="2">b</text><UI id="3">c</UI><ui id="4">d</ui></t>)",
                     {{1, "a"}, {4, "d"}},
                     ""},
        DocumentCase{"IdSurroundedBySpaces", R"(<t><ui id=" 50 ">Ice</ui></t>)", {{50, "Ice"}}, ""},
        DocumentCase{"SignedIds",
                     R"(<t><ui id="+7">plus</ui><ui id="-7">minus</ui></t>)",
                     {{7, "plus"}, {-7, "minus"}},
                     ""},
        DocumentCase{
            "TextOfDescendantsJoined", R"(<t><ui id="1">a <b>b<c>c</c></b> d</ui></t>)", {{1, "a bc d"}}, ""},
        DocumentCase{"SpacesKeptAsWritten",
                     R"(<t><ui id="1"> x </ui><ui id="2"> </ui></t>)",
                     {{1, " x "}, {2, " "}},
                     ""},
        DocumentCase{"EscapesAndMarkupInCdata",
                     R"(<t><ui id="1">&amp;&#160;<![CDATA[<size=30>K]]></ui></t>)",
                     {{1, "&\u00A0<size=30>K"}},
                     ""},
        DocumentCase{"UiDeeperThanTheRootIsNoEntry",
                     R"(<t><group><ui id="1">x</ui></group><ui id="2">y</ui></t>)",
                     {{2, "y"}},
                     ""},
        DocumentCase{
            "RootItselfIsNotExamined", R"(<ui id="nonsense"><ui id="1">a</ui></ui>)", {{1, "a"}}, ""},
        DocumentCase{"EmptyRoot", "<?xml version=\"1.0\"?>\n<!-- none yet -->\n<t/>", {}, ""},
        DocumentCase{"InvalidUtf8Replaced",
                     "<t><ui id=\"1\">caf\xC3\xA9 \xFF!</ui></t>",
                     {{1, "caf\xC3\xA9 \xEF\xBF\xBD!"}},
                     ""},
        DocumentCase{
            "MissingIdStops", R"(<t><ui id="1">a</ui><ui>b</ui><ui id="3">c</ui></t>)", {{1, "a"}}, "no id"},
        DocumentCase{"NonIntegerIdStops",
                     "<t><ui id=\"1\">a</ui>\n<ui id=\"1x\">b</ui><ui id=\"3\">c</ui></t>",
                     {{1, "a"}},
                     "ui element 2 (line 2): id \"1x\" is not a 32-bit integer"},
        DocumentCase{"IdBeyond32BitsStops",
                     R"(<t><ui id="2147483648">a</ui><ui id="1">b</ui></t>)",
                     {},
                     "not a 32-bit integer"},
        DocumentCase{"RepeatedIdStops",
                     R"(<t><ui id="1">a</ui><ui id=" 1">b</ui><ui id="2">c</ui></t>)",
                     {{1, "a"}},
                     "defined twice"},
        DocumentCase{"UnclosedRootGivesNothing", R"(<t><ui id="1">a</ui>)", {}, "not well-formed"},
        DocumentCase{"MismatchedTagGivesNothing", R"(<t><ui id="1">a</iu></t>)", {}, "not well-formed"},
        DocumentCase{"TwoRootsGiveNothing", R"(<t><ui id="1">a</ui></t><t/>)", {}, "not well-formed"},
        DocumentCase{"EmptyDocumentGivesNothing", "", {}, "not well-formed"},
        DocumentCase{"BinaryGivesNothing", std::string("\x00\x01<\xFF\xFE", 6), {}, "not well-formed"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty optional means the attribute is refused, which keeps a refusal distinct from a valid id
// of 0.
struct IdCase {
    const char* attribute;
    std::optional<std::int32_t> id;
};

class LanguageTableId : public ::testing::TestWithParam<IdCase> {};

TEST_P(LanguageTableId, AcceptsDecimal32BitIntegersOnly) {
    // The quotes in the message make an empty or blank attribute visible when a case fails.
    EXPECT_EQ(LanguageTable::parseId(GetParam().attribute), GetParam().id)
        << '"' << GetParam().attribute << '"';
}

// White space is trimmed at both ends but refused in the middle, one sign may lead, and leading
// zeros stay decimal, so "007" is 7. Both limits are tested from each side: 2147483647 is taken
// and 2147483648 refused, -2147483648 taken and -2147483649 refused. The 23-digit number does not
// fit 64 bits either, so parsing into a wider integer without an overflow check would not be
// enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageTableId,
    ::testing::Values(IdCase{"50", 50}, IdCase{" \t50\r\n", 50}, IdCase{"+3", 3}, IdCase{"-0", 0},
                      IdCase{"007", 7}, IdCase{"2147483647", INT32_MAX}, IdCase{"-2147483648", INT32_MIN},
                      IdCase{"2147483648", std::nullopt}, IdCase{"-2147483649", std::nullopt},
                      IdCase{"99999999999999999999999", std::nullopt}, IdCase{"", std::nullopt},
                      IdCase{"   ", std::nullopt}, IdCase{"+", std::nullopt}, IdCase{"+-1", std::nullopt},
                      IdCase{"1 2", std::nullopt}, IdCase{"0x10", std::nullopt}, IdCase{"1.0", std::nullopt},
                      IdCase{"12a", std::nullopt}));

struct Utf8Case {
    const char* name;
    std::string input;
    std::string output;
};

void PrintTo(const Utf8Case& c, std::ostream* out) {
    *out << c.name;
}

class LanguageTableUtf8 : public ::testing::TestWithParam<Utf8Case> {};

// The count matters as well as the character: one U+FFFD, written EF BF BD, stands for one bad
// byte, not for a whole bad sequence.
TEST_P(LanguageTableUtf8, ReplacesEachInvalidByte) {
    EXPECT_EQ(LanguageTable::validUtf8(GetParam().input), GetParam().output);
}

// The literals are split before the "e" because it is a hex digit and would be swallowed by the
// escape \xA9. E2 82 lacks its third byte and gives two replacements. C0 AF is a two-byte form of
// "/", ED A0 80 encodes the surrogate U+D800, and F4 90 80 80 would be U+110000, one past the last
// code point.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageTableUtf8,
    ::testing::Values(Utf8Case{"ValidKept",
                               "Vall\xC3\xA9"
                               "e \xE2\x82\xAC \xF0\x9F\x98\x80 \xC3\x97",
                               "Vall\xC3\xA9"
                               "e \xE2\x82\xAC \xF0\x9F\x98\x80 \xC3\x97"},
                      Utf8Case{"LoneContinuation", "a\x80z", "a\xEF\xBF\xBDz"},
                      Utf8Case{"CutSequenceAtEnd", "a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
                      Utf8Case{"Overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80",
                               "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

// A table cut short (a partial download, a full disk) or with a byte damaged never crashes the
// reader; a cut table yields only texts the whole table has, and every text stays valid UTF-8.
TEST(LanguageTableDamage, CutOrCorruptedShippedTableReadsSafely) {
    const std::string whole = localisationtest::readFile(localisationtest::sourceTable("fr"));
    // With an empty file both loops below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(whole.empty());
    const Entries full = LanguageTable::read(whole).entries;

    // Stops one byte short of the full size, so each cut is a real one; length 0 covers the empty
    // document.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Entries cut = LanguageTable::read(std::string_view(whole).substr(0, length)).entries;
        for (const auto& [id, text] : cut) {
            // Has to be an ASSERT placed before the lookup, as at() throws on an id the full table
            // lacks.
            ASSERT_TRUE(full.contains(id)) << "cut at " << length;
            ASSERT_EQ(text, full.at(id)) << "cut at " << length;
        }
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // The three bytes hurt in different ways: "<" opens markup in the wrong place, FF cannot
        // occur in UTF-8, and a null byte would end a C string early.
        for (const char damage : {'<', '\xFF', '\0'}) {
            // Starts again from the whole table, so exactly one position is damaged at a time.
            std::string corrupted = whole;
            corrupted[at] = damage;
            // Damage can change a text or drop entries, so contents are not compared with the full
            // table. A text that validUtf8 returns unchanged holds no invalid byte.
            for (const auto& [id, text] : LanguageTable::read(corrupted).entries)
                ASSERT_EQ(LanguageTable::validUtf8(text), text) << "byte " << at;
        }
    }
}

}  // namespace
