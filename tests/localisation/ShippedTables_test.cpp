/*
 * Checks the committed English, French and Italian tables against the catalogue, the ids the code
 * asks for and each other, then checks that the built copies load with the same entries. The first
 * suites parse the source files directly with LanguageTable::read, while BuiltTable goes through
 * the resources and Translate as the game does. A text added to one language therefore has to be
 * added to the other two and to the catalogue as well.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "LocalisationFixture.h"
#include "localisation/LanguageTable.h"

namespace {

using holdfast::LanguageTable;
using localisationtest::readFile;
using localisationtest::sourceTable;

// Has to stay above the suites that use it, since they copy it during static initialisation. The
// codes also serve as test name suffixes, which limits them to letters, digits and underscores.
const std::vector<std::string> Languages = {"en", "fr", "it"};

// The ids the menus fetch with GetText.
const std::set<std::int32_t> IdsTheCodeAsks = {0,  1,  2,  12, 13, 14,  15,  17,  18,  31, 49,
                                               50, 51, 52, 53, 54, 610, 611, 612, 613, 614};

std::set<std::int32_t> idsOf(const LanguageTable::Entries& entries) {
    std::set<std::int32_t> ids;
    for (const auto& entry : entries) ids.insert(entry.first);
    return ids;
}

// The ids listed in the first column of the catalogue's tables.
std::set<std::int32_t> catalogueIds() {
    std::istringstream catalogue(
        readFile(std::filesystem::path(HOLDFAST_SOURCE_DIR) / "assets" / "Languages" / "README.md"));
    // A row starting "| 31 |" gives 31. Heading and separator rows have no number in that place
    // and are skipped.
    const std::regex row(R"(^\| (-?\d+) \|)");
    std::set<std::int32_t> ids;
    std::smatch match;
    for (std::string line; std::getline(catalogue, line);)
        if (std::regex_search(line, match, row)) ids.insert(std::stoi(match[1]));
    return ids;
}

// Compares single bytes, so a non-breaking space, which takes two bytes in UTF-8, does not count
// as a space here.
bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class ShippedTable : public ::testing::TestWithParam<std::string> {
protected:
    // gtest sets the parameter before it constructs the fixture, so GetParam() can be used in this
    // initialiser, and the file is read again for each test.
    LanguageTable::Reading reading = LanguageTable::read(readFile(sourceTable(GetParam())));
};

TEST_P(ShippedTable, ReadsWholeWithTheSameIdsAsTheCatalogue) {
    EXPECT_EQ(reading.problem, "");
    EXPECT_EQ(idsOf(reading.entries), catalogueIds());
    for (const std::int32_t id : IdsTheCodeAsks) EXPECT_TRUE(reading.entries.contains(id)) << "id " << id;
}

TEST_P(ShippedTable, EveryTextIsWrittenOut) {
    for (const auto& [id, text] : reading.entries) {
        // Stops the test here because front() and back() below are undefined on an empty string.
        ASSERT_FALSE(text.empty()) << "id " << id;
        EXPECT_FALSE(isAsciiSpace(text.front()) || isAsciiSpace(text.back()))
            << "id " << id << ": '" << text << "'";
        EXPECT_EQ(text.find('\\'), std::string::npos) << "id " << id << ": a backslash that is no line break";
        EXPECT_EQ(LanguageTable::validUtf8(text), text) << "id " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedTable, ::testing::ValuesIn(Languages),
                         [](const auto& info) { return info.param; });

TEST(ShippedTables, AllLanguagesDefineTheSameIds) {
    const auto english = idsOf(LanguageTable::read(readFile(sourceTable("en"))).entries);
    for (const std::string& language : Languages)
        EXPECT_EQ(idsOf(LanguageTable::read(readFile(sourceTable(language))).entries), english) << language;
}

// The game reads the copies beside the built clips, through the resource paths "Languages/<code>".
class BuiltTable : public localisationtest::LocalisationTest,
                   public ::testing::WithParamInterface<std::string> {};

TEST_P(BuiltTable, LoadsAsCommitted) {
    engine::Resources built(HOLDFAST_ASSET_DIR);
    // Must come before load(), which hands these services to Translate; otherwise the lookup would
    // go to the fixture's empty asset folder.
    services.resources = &built;
    load(GetParam());
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    // Compares the full map, so a built copy left behind by an edit of the source table fails
    // here.
    EXPECT_EQ(holdfast::Translate::UiText, LanguageTable::read(readFile(sourceTable(GetParam()))).entries);
}

INSTANTIATE_TEST_SUITE_P(Languages, BuiltTable, ::testing::ValuesIn(Languages),
                         [](const auto& info) { return info.param; });

}  // namespace
