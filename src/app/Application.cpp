/*
 * Turns the command line into one run of the game and the exit code that tells how it went.
 * Parsing comes first and may end the process by itself; then the signal handler is installed and
 * either the headless or the window path runs. The headless path reads its script before it builds
 * the runner, boots, plays by script, bot or frame count, and closes the event log last. A failing
 * step prints its reason to standard error and yields Failure, and a termination signal overrides
 * whatever code the run gave.
 */
#include "app/Application.h"

#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/TerminationSignal.h"
#include "app/WindowMode.h"
#include "automation/ScriptParser.h"
#include "autoplay/Autoplay.h"
#include "content/GameScene.h"

namespace holdfast {

namespace {

constexpr int Success = 0;
constexpr int Failure = 1;

// Prints the bot's report, and writes it as JSON when asked; the exit code.
int finishAutoplay(const AutoplayReport& report, const LaunchOptions& options) {
    std::cout << report.text();
    if (options.report && !report.write(*options.report)) {
        std::cerr << "holdfast: cannot write the report '" << options.report->string() << "'\n";
        return Failure;
    }
    return Success;
}

int runAutoplay(HeadlessRunner& runner, const LaunchOptions& options) {
    Autoplay bot(runner.scene(), runner.pointer(), Autoplay::seedFor(options.seed));
    // The callback is stored in the bot and refers back to it, so the two share one lifetime. The
    // run number printed is the report's count at the time of the call.
    bot.onRunFinished = [&bot](const Autoplay::FinishedRun& run) {
        std::cout << AutoplayReport::runLine(bot.report().runs(), run.world, run.score, run.coins,
                                             run.seconds, run.retried);
    };
    // The limits are tested before a frame is played, so --runs 0 or --frames 0 plays none.
    // Without --frames only the run count or a signal ends the loop.
    for (std::int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (TerminationSignal::requested()) break;
        if (options.runs && bot.report().runs() >= *options.runs) break;
        bot.beforeFrame();
        runner.frame();
    }
    return finishAutoplay(bot.report(), options);
}

// A null script means none was given. The script comes first, then the bot, then a plain count of
// frames, where no count means zero.
int playHeadless(HeadlessRunner& runner, const Script* script, const LaunchOptions& options) {
    if (script) {
        if (const auto failure = runner.run(*script)) {
            std::cerr << *failure << '\n';
            return Failure;
        }
        return Success;
    }
    if (options.autoplay) return runAutoplay(runner, options);
    runner.runFrames(options.frames.value_or(0));
    return Success;
}

int runHeadless(const LaunchOptions& options) {
    std::optional<ScriptParser::Result> parsed;
    if (options.script) {
        parsed = ScriptParser::load(*options.script);
        if (!parsed->ok()) {
            for (const std::string& error : parsed->errors) std::cerr << error << '\n';
            return Failure;
        }
    }
    HeadlessRunner runner(options, GameScene::build);
    if (const auto error = runner.boot()) {
        std::cerr << "holdfast: " << *error << '\n';
        return Failure;
    }
    // The pointer leads into parsed, which therefore has to stay alive until play is over.
    const int code = playHeadless(runner, parsed ? &parsed->script : nullptr, options);
    // A cut event log is no record of the run: the run has not succeeded.
    if (const auto error = runner.events().close()) {
        std::cerr << "holdfast: " << *error << '\n';
        return Failure;
    }
    return code;
}

// Without a window the game cannot be shown: that is a failure, whatever was asked for.
int runInWindow(const LaunchOptions& options) {
    if (!WindowMode::displayAvailable()) {
        std::cerr << WindowMode::unavailableMessage(
            "no display is available (DISPLAY and WAYLAND_DISPLAY are unset, SDL_VIDEODRIVER is not set)");
        return Failure;
    }
    // An empty result means that no window could run, which is different from a run that ended
    // with a code of its own.
    if (const auto code = WindowMode::run(options)) return *code;
    std::cerr << WindowMode::unavailableMessage("this build has no window yet");
    return Failure;
}

}  // namespace

int runApplication(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    const CommandLine::Result parsed = CommandLine::parse(arguments);
    // Help carries code 0 and goes to standard output; a usage error goes to standard error, out
    // of the way of piped output.
    if (const auto* exit = std::get_if<CommandLine::Exit>(&parsed)) {
        (exit->code == 0 ? std::cout : std::cerr) << exit->text;
        return exit->code;
    }
    const auto& options = std::get<LaunchOptions>(parsed);
    // Installed before either backend starts, so a signal that arrives during boot is noted too.
    TerminationSignal::install();
    // This code is returned only if no signal came: SIGTERM, number 15, gives 143 instead.
    const int code = options.headless ? runHeadless(options) : runInWindow(options);
    // Stopped from outside: the saves are finished all the same; the exit says why it ended.
    if (TerminationSignal::requested()) return 128 + TerminationSignal::signal();
    return code;
}

}  // namespace holdfast
