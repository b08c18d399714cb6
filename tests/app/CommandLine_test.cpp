/*
 * Checks that a command line parses into either LaunchOptions or an Exit holding a code and a
 * text. One table lists lines that must be accepted, each with a predicate on the resulting
 * options; another lists lines that must be refused, each with a piece of the expected message.
 * Both go through the local parse helper, and the longer headless rows are built from one shared
 * base line. The help text has a test of its own, because it exits without being an error.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using namespace holdfast;

// Puts the program name in front, where argv[0] would be, so the tables list only the real
// arguments. The vector is taken by value, which leaves the test parameter unchanged.
CommandLine::Result parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "holdfast");
    return CommandLine::parse(arguments);
}

// One accepted line. The predicate looks only at the fields its row is about, and what is printed
// if it fails.
struct Accepted {
    std::vector<std::string> arguments;
    std::function<bool(const LaunchOptions&)> holds;
    const char* what;
};

class AcceptedLines : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedLines, FillTheOptions) {
    const auto result = parse(GetParam().arguments);
    // get_if gives null when the result holds an Exit. The Exit's text is then streamed into the
    // failure, so a refused line shows its complaint; on success that std::get is never evaluated.
    const auto* options = std::get_if<LaunchOptions>(&result);
    ASSERT_NE(options, nullptr) << std::get<CommandLine::Exit>(result).text;
    EXPECT_TRUE(GetParam().holds(*options)) << GetParam().what;
}

// Meets both demands that --headless makes: a data folder, and a number of frames or a script. The
// refused table drops each in turn to provoke its complaint.
const std::vector<std::string> Headless{"--headless", "--data-dir", "d", "--frames", "1"};

// Appends to a copy, so the shared base line stays the same for the next row.
std::vector<std::string> headlessWith(std::vector<std::string> more) {
    std::vector<std::string> arguments = Headless;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, AcceptedLines,
    ::testing::Values(
        Accepted{{},
                 [](const LaunchOptions& o) { return !o.headless && !o.dataDir && !o.seed && !o.now; },
                 "nothing asked: a window on the device's own clock and folders"},
        Accepted{Headless,
                 [](const LaunchOptions& o) {
                     // The frame count alone bounds this session, so the script must stay unset.
                     return o.headless && o.dataDir == std::filesystem::path("d") && o.frames == 1 &&
                            !o.script;
                 },
                 "headless frames"},
        Accepted{headlessWith({"--seed", "18446744073709551615"}),
                 [](const LaunchOptions& o) { return o.seed == 18446744073709551615ull; },
                 "full 64-bit seed"},
        Accepted{headlessWith({"--now", "2030-06-15T08:30:00"}),
                 [](const LaunchOptions& o) { return o.now && o.now->toIso() == "2030-06-15T08:30:00"; },
                 "now"},
        Accepted{headlessWith({"--system-language", "FR"}),
                 [](const LaunchOptions& o) { return o.systemLanguage == "fr"; }, "language lower-cased"},
        Accepted{headlessWith({"--ads", "fail"}),
                 [](const LaunchOptions& o) { return o.ads == engine::AdsSetting::Mode::Fail; }, "ads"},
        Accepted{headlessWith({}),
                 [](const LaunchOptions& o) { return o.ads == engine::AdsSetting::Mode::Ready; },
                 "ads ready by default"},
        Accepted{
            headlessWith({"--events", "e.jsonl", "--autoplay"}),
            [](const LaunchOptions& o) { return o.events == std::filesystem::path("e.jsonl") && o.autoplay; },
            "events and autoplay"},
        Accepted{{"--headless", "--data-dir", "d", "--autoplay", "--runs", "20", "--report", "r.json"},
                 [](const LaunchOptions& o) {
                     // The number of runs is enough to end an autoplay session, so this row leaves
                     // out --frames and expects the option to stay unset.
                     return o.autoplay && o.runs == 20 && !o.frames &&
                            o.report == std::filesystem::path("r.json");
                 },
                 "autoplay until a number of runs, with its report"},
        Accepted{{"--screenshot", "last.png"},
                 [](const LaunchOptions& o) { return o.screenshot == std::filesystem::path("last.png"); },
                 "screenshot in a window"},
        Accepted{{"--screenshot", "last.png", "--draw-only-shots"},
                 [](const LaunchOptions& o) { return o.drawOnlyShots; },
                 "a window drawing only its picture"},
        Accepted{{"--screenshot", "last.png"},
                 [](const LaunchOptions& o) { return !o.drawOnlyShots; },
                 "every frame drawn unless asked"},
        Accepted{headlessWith({"--screen-size", "1920x1080"}),
                 [](const LaunchOptions& o) { return o.screenSize == glm::ivec2(1920, 1080); },
                 "a landscape screen"},
        Accepted{{"--assets", "."},
                 [](const LaunchOptions& o) { return o.assets == std::filesystem::path("."); },
                 "assets"}));

// Built from the source directory, so the file is found whatever the working directory. The rows
// that use it have to get past the missing-script complaint to reach the conflict they test.
constexpr const char* BootScript = HOLDFAST_SOURCE_DIR "/tests/e2e/boot.hf";

// One refused line. Only part of the message is compared, which lets the rest of the wording
// change without breaking the row.
struct Refused {
    std::vector<std::string> arguments;
    std::string complaint;  // part of the message
};

class RefusedLines : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedLines, ExitWithAUsageError) {
    const auto result = parse(GetParam().arguments);
    const auto* exit = std::get_if<CommandLine::Exit>(&result);
    ASSERT_NE(exit, nullptr);
    // A refusal is told from --help by its code: help exits with 0.
    EXPECT_EQ(exit->code, CommandLine::UsageError);
    EXPECT_NE(exit->text.find(GetParam().complaint), std::string::npos) << exit->text;
    // Whatever the complaint, the text must also point the player to the help.
    EXPECT_NE(exit->text.find("holdfast --help"), std::string::npos) << exit->text;
}

// Rows come in three kinds: unknown options, malformed values and combinations that do not go
// together. For the screen size, a missing height, a width of 99, a height too large for 32 bits
// and a negative width must all bring the same format hint. The --draw-only-shots rows separate
// its two conditions: it needs something to picture, and it needs a window.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, RefusedLines,
    ::testing::Values(
        Refused{{"--fly"}, "--fly"}, Refused{headlessWith({"--ads", "maybe"}), "maybe"},
        Refused{headlessWith({"--now", "tomorrow"}), "YYYY-MM-DDTHH:MM:SS"},
        Refused{headlessWith({"--system-language", "english"}), "two-letter"},
        Refused{headlessWith({"--seed", "-1"}), "--seed"},
        Refused{headlessWith({"--seed", "many"}), "--seed"},
        Refused{{"--headless", "--data-dir", "d", "--frames", "-3"}, "--frames"},
        Refused{{"--headless", "--frames", "1"}, "--headless needs --data-dir DIR"},
        Refused{{"--headless", "--data-dir", "d"}, "--headless needs --script FILE or --frames N"},
        Refused{headlessWith({"--screenshot", "x.png"}), "--screenshot needs a window"},
        Refused{headlessWith({"--draw-only-shots"}), "--draw-only-shots goes with --script or --screenshot"},
        Refused{{"--headless", "--data-dir", "d", "--script", BootScript, "--draw-only-shots"},
                "--draw-only-shots needs a window"},
        Refused{{"--draw-only-shots"}, "--draw-only-shots goes with --script or --screenshot"},
        Refused{headlessWith({"--runs", "5"}), "--runs and --report go with --autoplay"},
        Refused{{"--headless", "--data-dir", "d", "--autoplay"}, "--autoplay needs --runs N or --frames N"},
        Refused{{"--autoplay", "--runs", "many"}, "whole number of runs"},
        Refused{{"--headless", "--data-dir", "d", "--script", "no-such-script.hf"}, "no-such-script.hf"},
        Refused{{"--assets", "no-such-folder"}, "no-such-folder"},
        Refused{headlessWith({"--screen-size", "1920"}), "WIDTHxHEIGHT"},
        Refused{headlessWith({"--screen-size", "1920x"}), "WIDTHxHEIGHT"},
        Refused{headlessWith({"--screen-size", "99x1080"}), "WIDTHxHEIGHT"},
        Refused{headlessWith({"--screen-size", "1920x99999999999"}), "WIDTHxHEIGHT"},
        Refused{headlessWith({"--screen-size", "-1920x1080"}), "WIDTHxHEIGHT"},
        Refused{headlessWith({"--script", BootScript}), "--script and --frames"},
        Refused{{"--script", BootScript, "--frames", "3"}, "--script and --frames"}));

// Asking for help ends the launch through the same Exit type as an error, so the code has to be
// checked as well as the text.
TEST(CommandLine, HelpListsEveryOptionAndExitsCleanly) {
    const auto result = parse({"--help"});
    const auto* exit = std::get_if<CommandLine::Exit>(&result);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->code, 0);
    // The option's name is streamed into the failure, since one assertion serves the whole list.
    for (const char* option :
         {"--headless", "--data-dir", "--script", "--events", "--seed", "--now", "--system-language", "--ads",
          "--screenshot", "--autoplay", "--frames", "--assets", "--screen-size", "--draw-only-shots"})
        EXPECT_NE(exit->text.find(option), std::string::npos) << option;
}

}  // namespace
