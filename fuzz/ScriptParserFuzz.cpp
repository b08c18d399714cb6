// Feeds arbitrary bytes to the automation script reader: it must never crash, every message must
// name the file and line and show the input's bytes escaped, it stops after a few errors, and every
// line it accepts must be accepted again on its own.
//   fuzz/run build-fuzz 300 ScriptParserFuzz

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "automation/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = holdfast::ScriptParser::parse(text, "fuzz.hf");
    // A few errors at most, each in printable ASCII whatever bytes the input held.
    if (result.errors.size() > holdfast::ScriptParser::MaxErrors + 1) std::abort();
    for (const std::string& error : result.errors) {
        if (!error.starts_with("fuzz.hf:")) std::abort();
        for (const char c : error)
            if (c < 0x20 || c >= 0x7F) std::abort();
    }
    for (const auto& line : result.script.lines) {
        const auto again = holdfast::ScriptParser::parse(line.text, "line.hf");
        if (!again.ok() || again.script.lines.size() != 1) std::abort();
        if (again.script.lines.front().command.index() != line.command.index()) std::abort();
    }
    return 0;
}
