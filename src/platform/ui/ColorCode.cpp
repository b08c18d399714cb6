/*
 * Converts between colour texts and RGBA floats from 0 to 1. parse sends a code starting with '#'
 * to the hex reader and looks up anything else in a table of names; an unknown or malformed code
 * gives nothing. format goes the other way but writes no alpha, so a translucent colour parses
 * back as opaque.
 */
#include "platform/ui/ColorCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

constexpr std::array<NamedColor, 12> namedColors{{{"black", 0x000000},
                                                  {"white", 0xFFFFFF},
                                                  {"red", 0xFF0000},
                                                  {"green", 0x00FF00},
                                                  {"blue", 0x0000FF},
                                                  {"yellow", 0xFFFF00},
                                                  {"cyan", 0x00FFFF},
                                                  {"magenta", 0xFF00FF},
                                                  {"orange", 0xFFA500},
                                                  {"purple", 0x800080},
                                                  {"grey", 0x808080},
                                                  {"gray", 0x808080}}};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

std::optional<float> hexChannel(std::string_view pair) {
    // The pair must hold two characters, which parseHex ensures by its length check. "80" gives
    // 128 / 255, about 0.502.
    const int high = hexDigit(pair[0]);
    const int low = hexDigit(pair[1]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<float>(high * 16 + low) / 255.0f;
}

std::optional<glm::vec4> parseHex(std::string_view digits) {
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Starting from ones makes six digits opaque; a fourth pair overwrites alpha.
    glm::vec4 color(1.0f);
    for (std::size_t channel = 0; channel * 2 < digits.size(); ++channel) {
        const auto value = hexChannel(digits.substr(channel * 2, 2));
        if (!value) return std::nullopt;
        color[static_cast<int>(channel)] = *value;
    }
    return color;
}

bool sameName(std::string_view a, std::string_view b) {
    // Sizes are compared first, because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int channelByte(float value) {
    // NaN would pass through clamp, and lround has no defined result for it. Rounding instead of
    // truncating brings a parsed byte back unchanged.
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return static_cast<int>(std::lround(clamped * 255.0f));
}

}  // namespace

std::optional<glm::vec4> ColorCode::parse(std::string_view code) {
    if (code.starts_with('#')) return parseHex(code.substr(1));
    for (const NamedColor& named : namedColors) {
        if (!sameName(code, named.name)) continue;
        // For orange, 0xFFA500, the shifts 16, 8 and 0 pick out 255, 165 and 0.
        const auto byte = [&](int shift) { return static_cast<float>((named.rgb >> shift) & 0xFF) / 255.0f; };
        return glm::vec4(byte(16), byte(8), byte(0), 1.0f);
    }
    return std::nullopt;
}

std::string ColorCode::format(const glm::vec4& color) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string code = "#";
    for (int channel = 0; channel < 3; ++channel) {
        const int byte = channelByte(color[channel]);
        // High half first: 165 is 10 and 5, written "A5".
        code += digits[byte >> 4];
        code += digits[byte & 0xF];
    }
    return code;
}

}  // namespace engine
