#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "automation/Script.h"

namespace holdfast {

// Reads automation scripts: one command per line, "# …" comments and blank lines skipped.
class ScriptParser {
public:
    struct Result {
        Script script;
        std::vector<std::string> errors;  // "file:line: what was expected, got what"
        bool ok() const { return errors.empty(); }
    };

    // Every line is checked until MaxErrors lines have failed; the script is usable only when no
    // line has an error.
    static Result parse(std::string_view text, const std::string& file);
    // Reads and parses a script file, named in messages as it is written here.
    static Result load(const std::filesystem::path& file);

    // A script bigger than this is not a script.
    static constexpr std::uintmax_t MaxFileBytes = 4u * 1024 * 1024;
    // Errors reported before the parser gives up on a file: one that is not a script at all gives
    // a screenful, not a line per line.
    static constexpr std::size_t MaxErrors = 10;

private:
    // One command line (trimmed, not a comment): the command, or what was expected.
    static std::variant<ScriptCommand, std::string> parseLine(std::string_view line);
};

}  // namespace holdfast
