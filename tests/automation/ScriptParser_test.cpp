/*
 * Checks how script text becomes commands and how bad text becomes errors. Good lines are parsed
 * and their commands turned into a canonical string, which is compared with the meaning in a
 * table; bad lines are placed after a comment and their exact error is compared. The remaining
 * tests cover whole files: line numbering, several errors in one script, input that is not a
 * script, escaping, and a file that cannot be read.
 */
#include "automation/ScriptParser.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
using namespace holdfast;

// One parsed command in a canonical form, so a table can say what each line means.
struct Canonical {
    // These overloads are the visitor for the command variant. std::visit must be able to call one
    // for each alternative, so a new kind of command needs an overload here before the tests
    // compile.
    std::string operator()(const script::WaitSeconds& c) const { return "wait " + number(c.seconds); }
    std::string operator()(const script::WaitFrames& c) const { return "frames " + std::to_string(c.count); }
    std::string operator()(const script::Down& c) const { return "down " + target(c.target); }
    std::string operator()(const script::Move& c) const { return "move " + target(c.target); }
    std::string operator()(const script::Follow& c) const { return "follow " + target(c.target); }
    std::string operator()(const script::Up&) const { return "up"; }
    std::string operator()(const script::Click& c) const { return "click name " + c.name; }
    std::string operator()(const script::ClockAdvance& c) const {
        // An hour is 36000000000 ticks, so "+2" gives 72000000000 and "-0.5" gives -18000000000.
        return "clock by " + std::to_string(c.by.ticks()) + " ticks";
    }
    std::string operator()(const script::ClockSet& c) const {
        // The kind is part of the string because the same date and time could carry another one;
        // anything but local shows as "?" and fails the row.
        return "clock at " + c.instant.toIso() +
               (c.instant.kind() == DateTime::Kind::Local ? " local" : " ?");
    }
    std::string operator()(const script::Store& c) const {
        return "store " + std::string(engine::StoreSetting::name(c.mode));
    }
    std::string operator()(const script::Ads& c) const {
        return "ads " + std::string(engine::AdsSetting::name(c.mode));
    }
    std::string operator()(const script::Dump& c) const { return "dump " + c.file.string(); }
    std::string operator()(const script::Shot& c) const { return "shot " + c.file.string(); }
    std::string operator()(const script::Expect& c) const {
        const Expectation& e = c.expectation;
        // The brackets show where the parsed path ends, and the type name shows how the value was
        // read. The dump is compact, so "[1, 2]" in a script comes out as "[1,2]".
        return "expect [" + e.path().text() + "] " + std::string(Expectation::symbol(e.op())) + " " +
               e.expected().type_name() + " " + e.expected().dump();
    }

    // Default stream formatting drops trailing zeros, giving "1.5" where std::to_string would give
    // "1.500000". It keeps six significant digits, so table numbers should stay short.
    static std::string number(double value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }
    static std::string target(const ScriptTarget& t) {
        // A target is either a point or a name, and the name is read only when there is no point.
        return t.point() ? "point " + number(t.point()->x) + "," + number(t.point()->y) : "name " + t.name();
    }
};

struct GoodLine {
    std::string line;
    std::string meaning;
};

class GoodLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, ParseToTheirMeaning) {
    const auto result = ScriptParser::parse(GetParam().line, "t.hf");
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty error list.
    ASSERT_TRUE(result.ok()) << result.errors.front();
    // This has to stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(result.script.lines.size(), 1u);
    EXPECT_EQ(std::visit(Canonical{}, result.script.lines[0].command), GetParam().meaning);
}

// Besides one or more rows per command, these fix the spacing rules: blanks and tabs around the
// parts are ignored, a blank may follow the comma of a point, and file names keep their inner
// spaces. A word without coordinates, such as "block", becomes a target name.
INSTANTIATE_TEST_SUITE_P(
    Script, GoodLines,
    ::testing::Values(
        GoodLine{"wait 1.5", "wait 1.5"}, GoodLine{"  wait\t0  ", "wait 0"},
        GoodLine{"frames 12", "frames 12"}, GoodLine{"down 10,20", "down point 10,20"},
        GoodLine{"move 10.5, -3", "move point 10.5,-3"}, GoodLine{"down block", "down name block"},
        GoodLine{"follow next-block", "follow name next-block"}, GoodLine{"up", "up"},
        GoodLine{"click BtnShop", "click name BtnShop"}, GoodLine{"clock +2", "clock by 72000000000 ticks"},
        GoodLine{"clock -0.5", "clock by -18000000000 ticks"},
        GoodLine{"clock 2026-03-04T05:06:07", "clock at 2026-03-04T05:06:07 local"},
        GoodLine{"ads never", "ads never"}, GoodLine{"ads skip", "ads skip"},
        GoodLine{"store ask", "store ask"}, GoodLine{"store approve", "store approve"},
        GoodLine{"store cancel", "store cancel"}, GoodLine{"store fail", "store fail"},
        GoodLine{"dump out/state 1.json", "dump out/state 1.json"},
        GoodLine{"shot frames/hit 01.png", "shot frames/hit 01.png"},
        GoodLine{"expect profile.BestScore.0 >= 3", "expect [profile.BestScore.0] >= number 3"},
        GoodLine{"expect now < \"2026-01-02T00:00:00\"", "expect [now] < string \"2026-01-02T00:00:00\""},
        GoodLine{"expect menu.reward == \"Free Coins\"", "expect [menu.reward] == string \"Free Coins\""},
        GoodLine{"expect area.tiles != [1, 2]", "expect [area.tiles] != array [1,2]"},
        GoodLine{"expect run.shield == false", "expect [run.shield] == boolean false"},
        GoodLine{"expect profile.lastFreeCoins == 18446744073709551615",
                 "expect [profile.lastFreeCoins] == number 18446744073709551615"}));

struct BadLine {
    std::string line;
    std::string error;
};

class BadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLines, NameTheFileLineAndWhatWasExpected) {
    const auto result = ScriptParser::parse("# first line is a comment\n" + GetParam().line, "t.hf");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], "t.hf:2: " + GetParam().error);
}

// A missing argument leaves out the "got" part of the message. Numbers that overflow are refused,
// not wrapped, and "inf" does not count as a number of seconds. A date must exist in the calendar,
// so 30 February fails. The row with 100 brackets is well-formed JSON and is refused for its depth
// alone. Command names are case-sensitive, as "Wait" shows.
INSTANTIATE_TEST_SUITE_P(
    Script, BadLines,
    ::testing::Values(
        BadLine{"wait abc", "'wait' expects a number of seconds, got 'abc'"},
        BadLine{"wait", "'wait' expects a number of seconds"},
        BadLine{"wait -1", "'wait' expects a number of seconds, got '-1'"},
        BadLine{"wait inf", "'wait' expects a number of seconds, got 'inf'"},
        BadLine{"wait 1 2", "'wait' expects a number of seconds, got '1 2'"},
        BadLine{"frames 1.5", "'frames' expects a whole number of frames, got '1.5'"},
        BadLine{"frames 99999999999999999999",
                "'frames' expects a whole number of frames, got '99999999999999999999'"},
        BadLine{"down", "'down' expects X,Y in pixels or a target name"},
        BadLine{"move 1,x", "'move' expects X,Y in pixels or a target name, got '1,x'"},
        BadLine{"follow two words", "'follow' expects X,Y in pixels or a target name, got 'two words'"},
        BadLine{"up now", "'up' takes nothing, got 'now'"},
        BadLine{"click", "'click' expects the name of one UI object"},
        BadLine{"clock +x", "'clock' expects +HOURS or a local time YYYY-MM-DDTHH:MM:SS, got '+x'"},
        BadLine{"clock 2026-02-30T00:00:00",
                "'clock' expects +HOURS or a local time YYYY-MM-DDTHH:MM:SS, got '2026-02-30T00:00:00'"},
        BadLine{"clock +1e12", "'clock' moves at most 87649415 hours, got '+1e12'"},
        BadLine{"ads sometimes", "'ads' expects ready, never, fail or skip, got 'sometimes'"},
        BadLine{"store maybe", "'store' expects ask, approve, cancel or fail, got 'maybe'"},
        BadLine{"dump", "'dump' expects a file name"}, BadLine{"shot", "'shot' expects a file name"},
        BadLine{"expect time >=", "'expect' expects PATH OP VALUE, got 'time >='"},
        BadLine{"expect profile..Coins == 1", "'expect' path 'profile..Coins' has an empty part"},
        BadLine{"expect time =~ 1", "'expect' expects an operator ==, !=, <, <=, > or >=, got '=~'"},
        BadLine{"expect area.world == Valley",
                "'expect' value is not JSON: Valley (write text in double quotes)"},
        BadLine{"expect x == " + std::string(100, '[') + std::string(100, ']'),
                "'expect' value nests deeper than 64 levels"},
        BadLine{"jump 3",
                "unknown command 'jump' (expected wait, frames, down, move, follow, up, click, clock, ads, "
                "store, "
                "dump, shot or expect)"},
        BadLine{"Wait 1",
                "unknown command 'Wait' (expected wait, frames, down, move, follow, up, click, clock, ads, "
                "store, "
                "dump, shot or expect)"}));

TEST(ScriptParser, KeepsLineNumbersAcrossCommentsBlankLinesAndCrLf) {
    const auto result = ScriptParser::parse("#! --seed 7\r\n\r\n  # note\r\nwait 1\r\n\nup\n", "s.hf");
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.script.lines.size(), 2u);
    EXPECT_EQ(result.script.lines[0].number, 4);
    EXPECT_EQ(result.script.lines[0].text, "wait 1");
    EXPECT_EQ(result.script.lines[1].number, 6);
}

TEST(ScriptParser, ReportsEveryBadLineAndKeepsNone) {
    const auto result = ScriptParser::parse("wait x\nup\nfly\n", "s.hf");
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_TRUE(result.errors[0].starts_with("s.hf:1: "));
    EXPECT_TRUE(result.errors[1].starts_with("s.hf:3: "));
    EXPECT_FALSE(result.ok());
}

// A file that is no script at all (here 600 KB of bytes of every value) gives a screenful of
// errors, each showing the file's bytes escaped and cut short, never the raw bytes.
TEST(ScriptParser, AFileThatIsNoScriptGivesAFewEscapedErrors) {
    std::string garbage;
    // The bytes follow a fixed formula, so each run sees the same input. The odd multiplier steps
    // through the byte values and i / 251 shifts the pattern as it goes. A line feed turns up
    // about once in 256 bytes, which gives some 2400 lines, far more than the errors that may be
    // reported.
    for (std::size_t i = 0; garbage.size() < 600 * 1024; ++i)
        garbage.push_back(static_cast<char>((i * 7919 + i / 251) % 256));
    const auto result = ScriptParser::parse(garbage, "bad.hf");

    // The extra entry is the closing note that the rest is not checked.
    ASSERT_EQ(result.errors.size(), ScriptParser::MaxErrors + 1);
    EXPECT_NE(result.errors.back().find("more errors; the rest is not checked"), std::string::npos);
    std::size_t bytes = 0;
    for (const std::string& error : result.errors) {
        bytes += error.size();
        EXPECT_TRUE(error.starts_with("bad.hf:")) << error;
        // Only printable ASCII passes. Bytes from 0x80 up fail whether char is signed or not: as
        // negative values they miss the lower bound, as positive ones the upper.
        for (const char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "raw byte " << static_cast<int>(c);
    }
    // The bound covers all messages together, so it also fails if long lines are quoted whole.
    EXPECT_LT(bytes, 2000u);
}

TEST(ScriptParser, BytesOfABadLineAreShownEscaped) {
    // The argument is the bytes 01, FF and 5C. The backslash is printable but is escaped too, so a
    // literal "\x01" in a script cannot be confused with an escaped byte.
    const auto result = ScriptParser::parse("wait \x01\xff\\\n", "s.hf");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], "s.hf:1: 'wait' expects a number of seconds, got '\\x01\\xFF\\x5C'");
}

TEST(ScriptParser, AMissingFileIsAnErrorNamingIt) {
    // A file that cannot be read is reported through the same error list as bad lines, with no
    // line number after the name.
    const auto result = ScriptParser::load("no-such-folder/missing.hf");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_TRUE(result.errors[0].starts_with("no-such-folder/missing.hf: cannot read the script"));
}

}  // namespace
