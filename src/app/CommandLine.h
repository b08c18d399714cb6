#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/LaunchOptions.h"

namespace holdfast {

// The holdfast command line: every option with a one-line description for --help.
class CommandLine {
public:
    // Exit code of a command line that cannot run (unknown option, bad value, missing pair).
    static constexpr int UsageError = 2;

    // The process should end at once: help (code 0, text for stdout) or an error (for stderr).
    struct Exit {
        int code = 0;
        std::string text;
    };
    using Result = std::variant<LaunchOptions, Exit>;

    // arguments[0] is the program as it was started.
    static Result parse(const std::vector<std::string>& arguments);

    // HOLDFAST_ASSET_DIR of the build if it exists, else the "assets" folder beside the executable.
    static std::filesystem::path defaultAssetFolder(const std::string& program);

private:
    // Rules between options that the parser alone does not check; the complaint, or empty.
    static std::string checkCombination(const LaunchOptions& options);
};

}  // namespace holdfast
