#include "app/Application.h"

#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptParser.h"
#include "app/WindowMode.h"
#include "content/GameScene.h"

namespace holdfast {

namespace {

constexpr int Success = 0;
constexpr int Failure = 1;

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
    if (parsed) {
        if (const auto failure = runner.run(parsed->script)) {
            std::cerr << *failure << '\n';
            return Failure;
        }
        return Success;
    }
    runner.runFrames(options.frames.value_or(0));
    return Success;
}

int runInWindow(const LaunchOptions& options) {
    if (!WindowMode::displayAvailable()) {
        std::cout << WindowMode::unavailableMessage(
            "no display is available (DISPLAY and WAYLAND_DISPLAY are unset, SDL_VIDEODRIVER is not set)");
        return Success;
    }
    if (const auto code = WindowMode::run(options)) return *code;
    std::cout << WindowMode::unavailableMessage("this build has no window yet");
    return Success;
}

}  // namespace

int runApplication(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    const CommandLine::Result parsed = CommandLine::parse(arguments);
    if (const auto* exit = std::get_if<CommandLine::Exit>(&parsed)) {
        (exit->code == 0 ? std::cout : std::cerr) << exit->text;
        return exit->code;
    }
    const auto& options = std::get<LaunchOptions>(parsed);
    return options.headless ? runHeadless(options) : runInWindow(options);
}

}  // namespace holdfast
