/*
 * Checks that Preferences keeps typed values in a JSON file, leaves the old file whole when a
 * write fails, and saves what it can from a damaged one. The fixture provides a fresh folder, an
 * event log and a sink that collects log lines, so a test can tell a quiet success from a reported
 * failure. Two parameterised suites build on it: one breaks the folder between loading and
 * flushing, the other writes a damaged file before loading.
 */
#include "platform/system/Preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/system/EventLog.h"
#include "platform/system/Log.h"

namespace {
using namespace engine;
using enginetest::TempFolder;
using Values = std::map<std::string, Preferences::Value>;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    // The sink captures this fixture, so it has to be replaced before logLines is destroyed.
    void TearDown() override { Log::setSink(previousSink_); }

    TempFolder folder;
    // Members are initialised in the order they are declared, so folder has to stay above this
    // line.
    std::filesystem::path file = folder / "prefs.json";
    EventLog events;
    std::vector<std::string> logLines;
    Log::Sink previousSink_;
};

TEST_F(PreferencesTest, FlushedValuesReadBackWithTheirTypes) {
    {
        Preferences prefs(file, &events);
        EXPECT_TRUE(prefs.values().empty()) << "a missing file is an empty store";
        prefs.SetInt("Sound", 1);
        prefs.SetInt("Min", INT_MIN);
        prefs.SetInt("Max", INT_MAX);
        prefs.SetString("Language", "it");
        // The quotes and the line break need escaping in JSON and the accented letter takes two
        // bytes, so writing the text raw would break the file or change the value.
        prefs.SetString("hash", "caf\xc3\xa9 \"quoted\"\n");
        prefs.SetString("Gone", "x");
        prefs.DeleteKey("Gone");
        ASSERT_TRUE(prefs.Flush());
    }
    // Counted after prefs has been destroyed, so a second flush event from its destructor would
    // show here.
    EXPECT_EQ(events.entriesOfType("flush").size(), 1u);
    // A second object shares nothing with the first, so its values can come from the file alone.
    const Preferences reread(file);
    EXPECT_EQ(reread.values(), (Values{{"Sound", 1},
                                       {"Min", INT_MIN},
                                       {"Max", INT_MAX},
                                       {"Language", std::string("it")},
                                       {"hash", std::string("caf\xc3\xa9 \"quoted\"\n")}}));
    EXPECT_EQ(reread.GetInt("Language", 7), 7) << "a text is no integer";
    EXPECT_EQ(reread.GetString("Sound", "none"), "none") << "an integer is no text";
    EXPECT_EQ(reread.GetInt("Absent", -4), -4);
    EXPECT_FALSE(reread.HasKey("Gone"));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(PreferencesTest, FlushReplacesTheFileByRenameLeavingNoTemporary) {
    folder.write("prefs.json", R"({"Music": 0})");
    // A second name for the old file: a write in place would change what it shows, a rename does not.
    const auto oldName = folder / "old.json";
    std::filesystem::create_hard_link(file, oldName);
    Preferences prefs(file);
    prefs.SetInt("Music", 1);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(TempFolder::read(oldName), R"({"Music": 0})");
    EXPECT_EQ(Preferences(file).GetInt("Music"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.tmp"));
}

struct FailureCase {
    std::string label;
    std::function<bool(const TempFolder&)> breakFolder;  // false: cannot be arranged here
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.label; }
};

class PreferencesFlushFailureTest : public PreferencesTest,
                                    public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PreferencesFlushFailureTest, OldFileStaysWholeAndTheFailureIsReported) {
    const std::string old = R"({"Vibrate": 1})";
    folder.write("prefs.json", old);
    Preferences prefs(file, &events);
    prefs.SetInt("Vibrate", 0);
    // The folder is broken after the file has been read, so loading succeeds and the flush alone
    // meets the obstacle.
    if (!GetParam().breakFolder(folder)) GTEST_SKIP() << "cannot be arranged for this user";
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(TempFolder::read(file), old);
    EXPECT_EQ(prefs.GetInt("Vibrate", -1), 0) << "the change is still held";
    // A flush event stands for success; the failure shows up as one log line instead.
    EXPECT_TRUE(events.entriesOfType("flush").empty());
    EXPECT_EQ(logLines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Failures, PreferencesFlushFailureTest,
                         ::testing::Values(FailureCase{"temporaryNameTaken",
                                                       [](const TempFolder& f) {
                                                           // Writing a file beneath prefs.json.tmp turns that
                                                           // name into a folder with something in it, which can
                                                           // neither be opened for writing nor be taken away by
                                                           // a plain remove.
                                                           f.write("prefs.json.tmp/keep", "x");
                                                           return true;
                                                       }},
                                           FailureCase{"readOnlyFolder",
                                                       [](const TempFolder& f) {
                                                           // Without write permission no new name can be made
                                                           // in the folder. TempFolder's destructor gives the
                                                           // owner's permissions back before it deletes.
                                                           std::filesystem::permissions(
                                                               f.path(),
                                                               std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::owner_exec);
                                                           return ::access(f.path().c_str(), W_OK) !=
                                                                  0;  // the superuser writes anyway
                                                       }}),
                         [](const auto& info) { return info.param.label; });

// Pairs the raw content of a file with the values that must survive it and the number of log lines
// that loading it may cause.
struct PreferencesDamageCase {
    std::string label;
    std::string content;
    Values kept;
    // One for a damaged file, however many entries are bad, and none for a whole one.
    std::size_t logLines;
    friend void PrintTo(const PreferencesDamageCase& c, std::ostream* out) { *out << c.label; }
};

class PreferencesDamageTest : public PreferencesTest,
                              public ::testing::WithParamInterface<PreferencesDamageCase> {};

TEST_P(PreferencesDamageTest, DamageIsLoggedOnceAndCostsOnlyWhatCannotBeRead) {
    folder.write("prefs.json", GetParam().content);
    const Preferences prefs(file);
    EXPECT_EQ(prefs.values(), GetParam().kept);
    EXPECT_EQ(logLines.size(), GetParam().logLines);
}

// Gives an object whose single value is depth arrays inside each other: nested(2) is {"a": [[]]}.
std::string nested(int depth) {
    return R"({"a": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Broken syntax, invalid UTF-8 or a root that is no object costs the whole file, while a bad entry
// among good ones is dropped alone. "emptyFile" is reported, unlike a missing file.
// "wrongKindsAmongGoodOnes" has two bad entries, Music and Vibrate, and still one log line. "huge"
// wraps MaxFileBytes letters in 12 bytes of JSON and so passes the limit by 12. In
// "outOfRangeIgnored" 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN - 1, so both go while
// the limits themselves stay.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesDamageTest,
    ::testing::Values(
        PreferencesDamageCase{"emptyFile", "", {}, 1},
        PreferencesDamageCase{"notJson", R"({"Sound": 1)", {}, 1},
        PreferencesDamageCase{"array", "[1, 2]", {}, 1}, PreferencesDamageCase{"text", R"("Sound")", {}, 1},
        PreferencesDamageCase{"boolValue", R"({"Sound": 1, "Music": true})", {{"Sound", 1}}, 1},
        PreferencesDamageCase{"nullValue", R"({"Sound": null})", {}, 1},
        PreferencesDamageCase{"objectValue", R"({"Sound": {"on": 1}})", {}, 1},
        PreferencesDamageCase{
            "wrongKindsAmongGoodOnes",
            R"({"Sound": 0, "Music": true, "Language": "fr", "Vibrate": [1], "hash": "AB"})",
            {{"Sound", 0}, {"Language", std::string("fr")}, {"hash", std::string("AB")}},
            1},
        PreferencesDamageCase{"deepNesting", nested(200000), {}, 1},
        PreferencesDamageCase{"invalidUtf8", "{\"Language\": \"\xff\xfe\"}", {}, 1},
        PreferencesDamageCase{
            "huge", R"({"hash": ")" + std::string(Preferences::MaxFileBytes, 'a') + R"("})", {}, 1},
        PreferencesDamageCase{"fractionIgnored",
                              R"({"Sound": 1.5, "Music": 1, "Language": "fr"})",
                              {{"Music", 1}, {"Language", std::string("fr")}},
                              1},
        PreferencesDamageCase{
            "outOfRangeIgnored",
            R"({"a": 2147483648, "b": -2147483649, "c": 18446744073709551616, "max": 2147483647,
                       "min": -2147483648})",
            {{"max", INT_MAX}, {"min", INT_MIN}},
            1},
        PreferencesDamageCase{
            "whole", R"({"Sound": 0, "Language": ""})", {{"Sound", 0}, {"Language", std::string()}}, 0}),
    [](const auto& info) { return info.param.label; });

}  // namespace
