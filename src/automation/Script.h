#pragma once

#include <string>
#include <vector>

#include "automation/ScriptCommand.h"

namespace holdfast {

// A parsed automation script: its commands with the line numbers they came from.
struct Script {
    struct Line {
        int number = 0;
        std::string text;  // as written, trimmed
        ScriptCommand command;
    };

    std::string file;  // as named on the command line, for messages
    std::vector<Line> lines;

    // "file:line: " before a message about that line.
    std::string where(int lineNumber) const { return file + ":" + std::to_string(lineNumber) + ": "; }
};

}  // namespace holdfast
