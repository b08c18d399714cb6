/*
 * Renders a duration as text by walking a pattern from left to right. The duration is first split
 * into components, then each run of a pattern letter is replaced by its component, with the run's
 * length setting the width. Other text must be escaped with a backslash or put in quotes. Anything
 * else ends in reject(), which throws, so a faulty pattern never yields partial output.
 */
#include "base/DurationFormat.h"

#include <cstdint>
#include <stdexcept>

namespace holdfast {
namespace {

using Ticks = std::uint64_t;

constexpr int FractionDigits = 7;  // a tick is a ten-millionth of a second

// The duration's components, all of its magnitude.
struct Components {
    // Days do not wrap, as there is no larger unit to carry into.
    Ticks days;
    Ticks hours;
    Ticks minutes;
    Ticks seconds;
    Ticks fraction;  // ticks within the second
};

// The sign is dropped: -90 seconds come out as 1 minute 30 seconds, so a caller that wants a minus
// must write it itself.
Components componentsOf(Duration duration) {
    const std::int64_t ticks = duration.ticks();
    // Negating in unsigned arithmetic keeps the most negative duration representable.
    const Ticks magnitude = ticks < 0 ? Ticks{0} - static_cast<Ticks>(ticks) : static_cast<Ticks>(ticks);
    return Components{magnitude / Duration::TicksPerDay, magnitude / Duration::TicksPerHour % 24,
                      magnitude / Duration::TicksPerMinute % 60, magnitude / Duration::TicksPerSecond % 60,
                      magnitude % Duration::TicksPerSecond};
}

[[noreturn]] void reject(std::string_view pattern, std::string_view why) {
    throw std::invalid_argument("duration pattern \"" + std::string(pattern) + "\": " + std::string(why));
}

// Pads but never shortens: 5 at width 2 gives "05", while 12 at width 1 stays "12".
void appendPadded(std::string& out, Ticks value, std::size_t width) {
    const std::string digits = std::to_string(value);
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

// The first `width` digits of the seven-digit tick fraction.
std::string fractionDigits(Ticks fraction, std::size_t width) {
    // The leading zeros carry the place value. A fraction of 50,000 ticks becomes "0050000", and
    // width 3 gives "005", cut off and not rounded. It must be below one second, or the padding
    // length would wrap.
    std::string digits = std::to_string(fraction);
    digits.insert(0, FractionDigits - digits.size(), '0');
    return digits.substr(0, width);
}

std::size_t runLength(std::string_view pattern, std::size_t start) {
    std::size_t end = start;
    while (end < pattern.size() && pattern[end] == pattern[start]) ++end;
    return end - start;
}

// Zero also means that the character is no pattern letter, which formatDuration() relies on to
// tell letters from mistakes.
std::size_t longestRun(char letter) {
    switch (letter) {
        case 'd':
            return 8;
        case 'h':
        case 'm':
        case 's':
            return 2;
        case 'f':
        case 'F':
            return FractionDigits;
        default:
            return 0;
    }
}

void appendField(std::string& out, char letter, std::size_t width, const Components& c) {
    switch (letter) {
        case 'd':
            appendPadded(out, c.days, width);
            break;
        case 'h':
            appendPadded(out, c.hours, width);
            break;
        case 'm':
            appendPadded(out, c.minutes, width);
            break;
        case 's':
            appendPadded(out, c.seconds, width);
            break;
        case 'f':
            out += fractionDigits(c.fraction, width);
            break;
        case 'F': {
            std::string digits = fractionDigits(c.fraction, width);
            // When all digits are zeros the search returns npos, and npos + 1 wraps to 0, so the
            // whole string is erased. "500" becomes "5" and "000" becomes nothing.
            digits.erase(digits.find_last_not_of('0') + 1);
            out += digits;
            break;
        }
        default:
            break;
    }
}

}  // namespace

std::string formatDuration(Duration duration, std::string_view pattern) {
    const Components components = componentsOf(duration);
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\\') {
            if (i + 1 == pattern.size()) reject(pattern, "a backslash ends the pattern");
            // The escaped character is copied as it is, so a letter such as h loses its meaning
            // here.
            out += pattern[i + 1];
            i += 2;
        } else if (c == '\'' || c == '"') {
            // Looks for the same kind of quote that opened, so the other kind can stand inside. A
            // backslash in quotes is plain text.
            const std::size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) reject(pattern, "a quote is never closed");
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '%') {
            if (i + 1 == pattern.size() || longestRun(pattern[i + 1]) == 0) {
                reject(pattern, "% must precede a pattern letter");
            }
            // Skips the percent sign alone; the next round handles the letter, so "%h" gives the
            // same as "h".
            ++i;
        } else if (const std::size_t longest = longestRun(c); longest > 0) {
            // The whole run is taken at once, so "hh" is one field of width 2 and "hhh" is
            // refused, not split.
            const std::size_t width = runLength(pattern, i);
            if (width > longest) reject(pattern, std::string("too many '") + c + "' in a row");
            appendField(out, c, width, components);
            i += width;
        } else {
            // Separators count as unknown too: a colon between hours and minutes must be escaped
            // or quoted.
            reject(pattern, std::string("unknown character '") + c + "'");
        }
    }
    return out;
}

}  // namespace holdfast
