/*
 * Turns script text into typed commands, or into error messages that name the file and line.
 * load() checks the file's size, reads it and hands the text to parse(), which cuts it into
 * trimmed lines and gives those that hold a command to parseLine(). The first word there picks a
 * parser for the rest of the line. These parsers return a Parsed, which holds either the command
 * or a message without a position; parse() puts the position in front. A bad line does not stop
 * the check of the lines after it until the error limit is reached.
 */
#include "automation/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace holdfast {

namespace {

using Parsed = std::variant<ScriptCommand, std::string>;

// Deeper JSON than this in an `expect` value is refused rather than parsed recursively.
constexpr int MaxValueDepth = 64;

// The newline is not listed because parse() has already cut the text there. The '\r' is, so lines
// that end in CRLF lose it when trimmed.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The first word and the trimmed rest of the text.
std::pair<std::string_view, std::string_view> splitWord(std::string_view text) {
    // Both results are views into the caller's text and must not outlive it. With a single word
    // the second is empty; with a blank text both are.
    text = trim(text);
    std::size_t end = 0;
    while (end < text.size() && !isSpace(text[end])) ++end;
    return {text.substr(0, end), trim(text.substr(end))};
}

bool isOneWord(std::string_view text) {
    return !text.empty() && splitWord(text).second.empty();
}

std::optional<double> number(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end test refuses "1.5s". It
    // also reads "inf" and "nan", which the isfinite test turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> count(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2.5" stops at the point and fails the end test, a number too large for 64 bits sets the
    // error, and "-1" is read but refused as negative.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// A piece of the script as an error message shows it: printable ASCII as it is, every other byte as
// \xNN, and cut short, so that a binary or huge file cannot fill the terminal with raw bytes.
std::string shown(std::string_view text) {
    constexpr std::size_t MaxShownBytes = 60;
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < MaxShownBytes; ++i) {
        // Where char is signed, a byte from 0x80 up would be negative, and the shift below would
        // index Digits out of range.
        const auto byte = static_cast<unsigned char>(text[i]);
        // The backslash is escaped as well, as \x5C, so that a \x in the output always stands for
        // an escaped byte.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out.push_back(static_cast<char>(byte));
        } else {
            out += "\\x";
            out.push_back(Digits[byte >> 4]);
            out.push_back(Digits[byte & 0x0F]);
        }
    }
    // The limit counts bytes of input, so 60 unprintable ones still give 240 characters before the
    // dots.
    if (text.size() > MaxShownBytes) out += "...";
    return out;
}

// Ends an error message with the offending text, or adds nothing when there was none to quote.
std::string got(std::string_view text) {
    return text.empty() ? "" : ", got '" + shown(text) + "'";
}

std::optional<ScriptTarget> target(std::string_view text) {
    // A comma alone decides that this is a point, so a name cannot contain one. "12, 30" is
    // accepted because each half is trimmed; "block,3" and "1,2,3" are refused because a half is
    // not a number.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        if (!isOneWord(text)) return std::nullopt;
        return ScriptTarget::named(std::string(text));
    }
    const auto x = number(trim(text.substr(0, comma)));
    const auto y = number(trim(text.substr(comma + 1)));
    if (!x || !y) return std::nullopt;
    return ScriptTarget::at({static_cast<float>(*x), static_cast<float>(*y)});
}

// Bracket nesting of a JSON text, strings skipped.
int nesting(std::string_view json) {
    // The value [1, {"a": []}] gives 3: the list, the object and the inner list.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

Parsed parseWait(std::string_view rest) {
    const auto seconds = number(rest);
    if (!seconds || *seconds < 0.0) return "'wait' expects a number of seconds" + got(rest);
    return script::WaitSeconds{*seconds};
}

Parsed parseFrames(std::string_view rest) {
    const auto frames = count(rest);
    if (!frames) return "'frames' expects a whole number of frames" + got(rest);
    return script::WaitFrames{*frames};
}

// Serves the commands that hold just a ScriptTarget; the word is passed along only for the
// message.
template <class Command>
Parsed parsePointer(std::string_view word, std::string_view rest) {
    auto aimed = target(rest);
    if (!aimed) return "'" + std::string(word) + "' expects X,Y in pixels or a target name" + got(rest);
    return Command{std::move(*aimed)};
}

Parsed parseUp(std::string_view rest) {
    if (!rest.empty()) return "'up' takes nothing" + got(rest);
    return script::Up{};
}

Parsed parseClick(std::string_view rest) {
    if (!isOneWord(rest)) return "'click' expects the name of one UI object" + got(rest);
    return script::Click{std::string(rest)};
}

Parsed parseClock(std::string_view rest) {
    const std::string expected = "'clock' expects +HOURS or a local time YYYY-MM-DDTHH:MM:SS" + got(rest);
    // This also rules out an empty rest, which the calls to front() below depend on.
    if (!isOneWord(rest)) return expected;
    if (rest.front() == '+' || rest.front() == '-') {
        const auto hours = number(rest.substr(1));
        // The sign was cut off above because from_chars takes no leading '+'. A second sign, as in
        // "+-2", gives a negative number and is refused here.
        if (!hours || *hours < 0.0) return expected;
        constexpr std::int64_t MaxHours = DateTime::MaxTicks / Duration::TicksPerHour;
        // The limit has to be tested before the multiplication, since llround has no defined
        // result for a value that does not fit.
        if (*hours > static_cast<double>(MaxHours))
            return "'clock' moves at most " + std::to_string(MaxHours) + " hours" + got(rest);
        // Hours may be fractions: "+1.5" moves forward by one and a half times TicksPerHour,
        // "-1.5" back by as much.
        const auto ticks = std::llround(*hours * static_cast<double>(Duration::TicksPerHour));
        return script::ClockAdvance{Duration(rest.front() == '-' ? -ticks : ticks)};
    }
    DateTime instant;
    if (!DateTime::parseIso(std::string(rest), DateTime::Kind::Local, instant)) return expected;
    return script::ClockSet{instant};
}

Parsed parseAds(std::string_view rest) {
    const auto mode = engine::AdsSetting::parse(rest);
    if (!mode) return "'ads' expects ready, never, fail or skip" + got(rest);
    return script::Ads{*mode};
}

Parsed parseStore(std::string_view rest) {
    const auto mode = engine::StoreSetting::parse(rest);
    if (!mode) return "'store' expects ask, approve, cancel or fail" + got(rest);
    return script::Store{*mode};
}

Parsed parseDump(std::string_view rest) {
    if (rest.empty()) return "'dump' expects a file name";
    // The whole rest of the line is the file name, so it may contain spaces, and quotes would
    // become part of it.
    return script::Dump{std::filesystem::path(std::string(rest))};
}

Parsed parseShot(std::string_view rest) {
    if (rest.empty()) return "'shot' expects a file name";
    return script::Shot{std::filesystem::path(std::string(rest))};
}

Parsed parseExpect(std::string_view rest) {
    const auto [pathText, afterPath] = splitWord(rest);
    // Only the first two words are split off; the value keeps its spaces, as in: expect ui.title
    // == "two words".
    const auto [opText, valueText] = splitWord(afterPath);
    // If the path or the operator is missing, the value is empty too, so one test covers all
    // three.
    if (valueText.empty()) return "'expect' expects PATH OP VALUE" + got(rest);
    const auto path = SnapshotPath::parse(pathText);
    if (!path) return "'expect' path '" + shown(pathText) + "' has an empty part";
    const auto op = Expectation::parseOp(opText);
    if (!op) return "'expect' expects an operator ==, !=, <, <=, > or >=" + got(opText);
    // This must stay ahead of the parse call below, whose recursion it limits.
    if (nesting(valueText) > MaxValueDepth)
        return "'expect' value nests deeper than " + std::to_string(MaxValueDepth) + " levels";
    // The last argument turns exceptions off: bad JSON gives a discarded value. Text without
    // quotes ends up there, hence the hint in the message.
    auto value = nlohmann::json::parse(valueText, nullptr, false);
    if (value.is_discarded())
        return "'expect' value is not JSON: " + shown(valueText) + " (write text in double quotes)";
    return script::Expect{Expectation(*path, *op, std::move(value))};
}

}  // namespace

std::variant<ScriptCommand, std::string> ScriptParser::parseLine(std::string_view line) {
    const auto [word, rest] = splitWord(line);
    if (word == "wait") return parseWait(rest);
    if (word == "frames") return parseFrames(rest);
    if (word == "down") return parsePointer<script::Down>(word, rest);
    if (word == "move") return parsePointer<script::Move>(word, rest);
    if (word == "follow") return parsePointer<script::Follow>(word, rest);
    if (word == "up") return parseUp(rest);
    if (word == "click") return parseClick(rest);
    if (word == "clock") return parseClock(rest);
    if (word == "ads") return parseAds(rest);
    if (word == "store") return parseStore(rest);
    if (word == "dump") return parseDump(rest);
    if (word == "shot") return parseShot(rest);
    if (word == "expect") return parseExpect(rest);
    return "unknown command '" + shown(word) +
           "' (expected wait, frames, down, move, follow, up, click, clock, ads, store, dump, shot or "
           "expect)";
}

ScriptParser::Result ScriptParser::parse(std::string_view text, const std::string& file) {
    Result result;
    result.script.file = file;
    int number = 0;
    // An empty text still gets one pass, in which its blank line is skipped; the result has no
    // commands and no errors.
    while (!text.empty() || number == 0) {
        // Blank and comment lines are counted before they are skipped, so the numbers match the
        // file.
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // Without a newline the text becomes empty and the loop ends, so the last line needs no
        // line break.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        auto parsed = parseLine(line);
        if (auto* error = std::get_if<std::string>(&parsed)) {
            // Ten errors are kept. The eleventh bad line adds the closing message in place of its
            // own and ends the loop, so the list holds at most eleven entries.
            if (result.errors.size() == MaxErrors) {
                result.errors.push_back(result.script.where(number) + "more errors; the rest is not checked");
                break;
            }
            result.errors.push_back(result.script.where(number) + *error);
        } else
            result.script.lines.push_back(
                {number, std::string(line), std::move(std::get<ScriptCommand>(parsed))});
    }
    return result;
}

ScriptParser::Result ScriptParser::load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    // With the error code a missing file becomes a message, not an exception, and the size is
    // known before anything is read into memory.
    const auto size = std::filesystem::file_size(file, error);
    if (error) return Result{{name, {}}, {name + ": cannot read the script: " + error.message()}};
    if (size > MaxFileBytes)
        return Result{{name, {}},
                      {name + ": the script is larger than " + std::to_string(MaxFileBytes) + " bytes"}};
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A failed open sets the fail bit without the end-of-file bit, which is what this catches.
    if (!in && !in.eof()) return Result{{name, {}}, {name + ": cannot read the script"}};
    return parse(text, name);
}

}  // namespace holdfast
