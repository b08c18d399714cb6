#pragma once

#include <array>
#include <string_view>

namespace holdfast {

// The five worlds; the value indexes every per-world list.
enum class ThemeEnum : int { Valley = 0, Desert = 1, Castle = 2, Forest = 3, Ice = 4 };

inline constexpr int NumberOfThemes = 5;

inline constexpr std::array<std::string_view, NumberOfThemes> ThemeNames{"Valley", "Desert", "Castle",
                                                                         "Forest", "Ice"};

inline constexpr std::string_view toString(ThemeEnum theme) {
    return ThemeNames.at(static_cast<int>(theme));
}

}  // namespace holdfast
