// Feeds arbitrary bytes to the automation script reader: it must never crash, every message must
// name the file and line, and every line it accepts must be accepted again on its own.
//   fuzz/run build-fuzz 300 ScriptParserFuzz

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = holdfast::ScriptParser::parse(text, "fuzz.hf");
    for (const std::string& error : result.errors)
        if (!error.starts_with("fuzz.hf:")) std::abort();
    for (const auto& line : result.script.lines) {
        const auto again = holdfast::ScriptParser::parse(line.text, "line.hf");
        if (!again.ok() || again.script.lines.size() != 1) std::abort();
        if (again.script.lines.front().command.index() != line.command.index()) std::abort();
    }
    return 0;
}
