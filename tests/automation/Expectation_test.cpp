/*
 * Checks how one expectation, made of a path, an operator and a JSON value, is judged against a
 * fixed snapshot, down to the exact wording of each failure. Two tables of rows feed one
 * parameterised test, which parses the three parts, runs the expectation and compares the outcome
 * with the row's text. A separate test covers paths that must not parse, since the rows need paths
 * that do.
 */
#include "automation/Expectation.h"

#include <gtest/gtest.h>

namespace {
using namespace holdfast;

const nlohmann::json& snapshot() {
    // Parsed once and shared by the rows. lastFreeCoins holds the largest unsigned 64-bit number,
    // which neither a signed 64-bit integer nor a double can represent, so rows on it catch a
    // comparison that goes through either.
    static const nlohmann::json state = nlohmann::json::parse(R"({
        "time": 1.5,
        "now": "2026-01-01T12:00:01",
        "profile": {"BestScore": [3, 0, 7], "lastFreeCoins": 18446744073709551615, "name": "x", "debt": -5},
        "menu": {"shown": true},
        "byId": {"0": "zero"}
    })");
    return state;
}

struct Case {
    std::string path;
    std::string op;
    std::string value;
    std::string failure;  // empty: the expectation holds
};

class Expectations : public ::testing::TestWithParam<Case> {};

TEST_P(Expectations, HoldOrSayWhy) {
    const Case& c = GetParam();
    // The path and operator results are dereferenced at once, so a row must use ones that parse.
    // The value is JSON text, so a string in a row carries its own quotes.
    const Expectation expectation(*SnapshotPath::parse(c.path), *Expectation::parseOp(c.op),
                                  nlohmann::json::parse(c.value));
    const auto failure = expectation.failureOn(snapshot());
    if (c.failure.empty())
        EXPECT_FALSE(failure) << *failure;
    else
        EXPECT_EQ(failure.value_or("(it held)"), c.failure);
}

// Numbers compare by value, so 3 equals 3.0. As doubles, 18446744073709551615 and
// 18446744073709551614 would round to the same number and the strict > between them would not
// hold. Values of different kinds are simply unequal, but ordering them is a failure, as is
// ordering two booleans.
INSTANTIATE_TEST_SUITE_P(
    Operators, Expectations,
    ::testing::Values(
        Case{"time", ">=", "1", ""}, Case{"time", "<=", "1.5", ""}, Case{"time", "<", "2", ""},
        Case{"time", "!=", "1", ""}, Case{"time", ">", "1.5", "expect time > 1.5 failed: actual 1.5"},
        Case{"time", "==", "2", "expect time == 2 failed: actual 1.5"},
        Case{"profile.BestScore.0", "==", "3.0", ""},
        Case{"profile.BestScore.0", "<", "3", "expect profile.BestScore.0 < 3 failed: actual 3"},
        Case{"profile.BestScore", "==", "[3, 0, 7]", ""},
        Case{"profile.lastFreeCoins", "==", "18446744073709551615", ""},
        Case{"profile.lastFreeCoins", ">", "18446744073709551614", ""},
        Case{"profile.lastFreeCoins", ">", "9223372036854775807", ""},
        Case{"profile.debt", "<", "18446744073709551615", ""}, Case{"profile.debt", "<", "-4", ""},
        Case{"profile.debt", ">", "-4", "expect profile.debt > -4 failed: actual -5"},
        Case{"now", "<", "\"2026-01-02T00:00:00\"", ""},
        Case{"now", ">=", "\"2026-01-01T12:00:02\"",
             "expect now >= \"2026-01-01T12:00:02\" failed: actual \"2026-01-01T12:00:01\""},
        Case{"menu.shown", "==", "true", ""}, Case{"menu.shown", "!=", "false", ""},
        Case{"menu.shown", "<", "true",
             "expect menu.shown < true failed: cannot order a boolean against a boolean (actual true)"},
        Case{"profile.name", "==", "3", "expect profile.name == 3 failed: actual \"x\""},
        Case{"profile.name", "!=", "3", ""},
        Case{"profile.name", "<", "3",
             "expect profile.name < 3 failed: cannot order a text against a number (actual \"x\")"}));

// A numeric part indexes a list but names a member of an object, as byId.0 does. An index too
// large for 64 bits is reported like any other index past the end.
INSTANTIATE_TEST_SUITE_P(
    Paths, Expectations,
    ::testing::Values(
        Case{"profile.BestScore.2", "==", "7", ""}, Case{"byId.0", "==", "\"zero\"", ""},
        Case{"profile.BestScore.3", "==", "1",
             "expect profile.BestScore.3 == 1 failed: profile.BestScore.3 is missing: "
             "profile.BestScore has 3 entries"},
        Case{"profile.BestScore.99999999999999999999", "==", "1",
             "expect profile.BestScore.99999999999999999999 == 1 failed: "
             "profile.BestScore.99999999999999999999 is missing: profile.BestScore has 3 entries"},
        Case{"profile.BestScore.first", "==", "1",
             "expect profile.BestScore.first == 1 failed: profile.BestScore.first is missing: "
             "profile.BestScore is a list: index it with a number"},
        Case{"profile.Coins", ">", "0",
             "expect profile.Coins > 0 failed: profile.Coins is missing: profile has no member 'Coins'"},
        Case{"time.seconds", "==", "1",
             "expect time.seconds == 1 failed: time.seconds is missing: time is a number"},
        Case{"run.score", "==", "0",
             "expect run.score == 0 failed: run.score is missing: the snapshot has no member 'run'"}));

TEST(SnapshotPath, RefusesEmptyParts) {
    for (const char* text : {"", ".", "a.", ".a", "a..b"}) EXPECT_FALSE(SnapshotPath::parse(text)) << text;
}

}  // namespace
