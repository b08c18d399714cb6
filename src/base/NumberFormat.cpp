/*
 * Turns numbers and durations into short display texts. A float or double is first reduced to
 * rounded significant digits and a decimal exponent, then laid out plainly or in exponent form, so
 * both types share one path and differ only in their digit limit. The coin, resource and time
 * texts pick a unit or an empty result by magnitude, scale the value and append a size tag ending
 * in the unit letter. Nothing here keeps state between calls.
 */
#include "base/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace holdfast {
namespace {

constexpr int SinglePrecision = 7;
constexpr int DoublePrecision = 15;
constexpr int LowestPlainExponent = -4;  // 0.0001 is still written out; 0.00001 is 1E-05

// Size tags of the small unit letters after a shortened number.
constexpr std::string_view ThousandsSuffix = "<size=30>K";
constexpr std::string_view MillionsSuffix = "<size=30>M";
constexpr std::string_view BoosterSecondsSuffix = "<size=20>s";
constexpr std::string_view EventSecondsSuffix = "<size=20>S";

// The significant digits of a positive finite value, rounded to `precision`, trailing zeros dropped,
// with the decimal exponent of the first digit.
struct Significand {
    std::string digits;
    int exponent;
};

// The magnitude must not be zero: all its digits would be stripped, and exponentForm reads the
// first one. Scientific precision counts the digits after the point, hence `precision - 1`:
// 12345.678 at 7 digits is written "1.234568e+04" and gives digits "1234568", exponent 4.
Significand significandOf(double magnitude, int precision) {
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, precision - 1);
    const std::string_view scientific(text, static_cast<std::size_t>(written.ptr - text));  // "d.ddde+XX"
    const std::size_t e = scientific.find('e');
    Significand result{std::string(), std::atoi(std::string(scientific.substr(e + 1)).c_str())};
    for (const char c : scientific.substr(0, e)) {
        if (c != '.') result.digits += c;
    }
    result.digits.erase(result.digits.find_last_not_of('0') + 1);
    return result;
}

std::string exponentForm(const Significand& s) {
    std::string out(1, s.digits[0]);
    if (s.digits.size() > 1) out += "." + s.digits.substr(1);
    const int magnitude = std::abs(s.exponent);
    out += s.exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
}

// Three layouts: digits "5" with exponent -2 give "0.05", "12" with exponent 3 is padded to
// "1200", and "12345" with exponent 1 is split into "12.345".
std::string plainForm(const Significand& s) {
    if (s.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-s.exponent - 1), '0') + s.digits;
    const std::size_t integerDigits = static_cast<std::size_t>(s.exponent) + 1;
    if (s.digits.size() <= integerDigits) return s.digits + std::string(integerDigits - s.digits.size(), '0');
    return s.digits.substr(0, integerDigits) + "." + s.digits.substr(integerDigits);
}

std::string formatGeneral(double value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // negative zero too
    const Significand s = significandOf(std::fabs(value), precision);
    // The exponent is taken after rounding, so 9999999.6 at 7 digits has already become 1E+07 here
    // and is not written as eight plain digits.
    const bool exponent = s.exponent >= precision || s.exponent < LowestPlainExponent;
    return (value < 0 ? "-" : "") + (exponent ? exponentForm(s) : plainForm(s));
}

std::string withSuffix(std::string number, std::string_view suffix) {
    return number.append(suffix);
}

std::string timeOrEmpty(Duration left, std::string_view suffix) {
    return left > Duration::zero() ? withSuffix(formatSeconds(left), suffix) : std::string();
}

}  // namespace

double roundHalfToEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for every finite double
    // fmod keeps the sign of its first argument, so the test is for non-zero rather than for 1:
    // -2.5 has below = -3 and remainder -1, and goes up to -2, while -3.5 stays at -4.
    const bool up = fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0);
    const double rounded = up ? below + 1 : below;
    return rounded == 0 ? std::copysign(0.0, value) : rounded;  // -0.4 rounds to -0
}

float roundHalfToEven(float value) {
    // A float's halves are exact in double, so rounding there gives the float result.
    return static_cast<float>(roundHalfToEven(static_cast<double>(value)));
}

std::string formatSingle(float value) {
    // Widening 0.1f to double exposes its binary error (0.10000000149...); seven digits round that
    // away and give "0.1".
    return formatGeneral(value, SinglePrecision);
}

std::string formatDouble(double value) {
    return formatGeneral(value, DoublePrecision);
}

std::string formatCoins(std::uint32_t money) {
    // The limits are exclusive: 100,000 is still written in full, while 100,500 becomes 100.5 and
    // rounds to the even 100. Scaled values stay at or below 100,000, so exponent form cannot
    // appear.
    if (money > 100'000'000) {
        return withSuffix(formatSingle(roundHalfToEven(static_cast<float>(money) / 1'000'000.0f)),
                          MillionsSuffix);
    }
    if (money > 100'000) {
        return withSuffix(formatSingle(roundHalfToEven(static_cast<float>(money) / 1'000.0f)),
                          ThousandsSuffix);
    }
    return std::to_string(money);
}

std::string formatResources(int resource) {
    // Not rounded to whole units, but still cut to seven digits: 12,345,678 shows as 12.34568.
    // Negative counts fall through to the plain form.
    if (resource > 10'000'000) {
        return withSuffix(formatSingle(static_cast<float>(resource) / 1'000'000.0f), MillionsSuffix);
    }
    if (resource > 10'000)
        return withSuffix(formatSingle(static_cast<float>(resource) / 1'000.0f), ThousandsSuffix);
    return std::to_string(resource);
}

std::string formatSeconds(Duration time) {
    return formatDouble(time.totalSeconds());
}

std::string formatBoosterTime(Duration left) {
    return timeOrEmpty(left, BoosterSecondsSuffix);
}

std::string formatEventTime(Duration left) {
    return timeOrEmpty(left, EventSecondsSuffix);
}

std::string formatStock(std::uint32_t count) {
    return "\u00D7" + std::to_string(count);
}

}  // namespace holdfast
