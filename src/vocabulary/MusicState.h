/*
 * Numbers the music choices from -1 to 12 and gives each a printable name. The name table follows
 * the enum's order, so a value added to one needs its name at the matching place in the other.
 */
#pragma once

#include <array>
#include <string_view>

namespace holdfast {

// Which music plays: the lobby piece or one of the twelve run variants.
enum class MusicState : int {
    None = -1,
    Lobby = 0,
    Neutral = 1,
    Muffled = 2,
    Rich = 3,
    MuffledRich = 4,
    MuffledSlowed = 5,
    RichSlowed = 6,
    MuffledRichSlowed = 7,
    Slowed = 8,
    MuffledSpeed = 9,
    RichSpeed = 10,
    Speed = 11,
    MuffledRichSpeed = 12,
};

inline constexpr std::array<std::string_view, 14> MusicStateNames{
    "None",         "Lobby",         "Neutral",    "Muffled",           "Rich",
    "MuffledRich",  "MuffledSlowed", "RichSlowed", "MuffledRichSlowed", "Slowed",
    "MuffledSpeed", "RichSpeed",     "Speed",      "MuffledRichSpeed"};

inline constexpr std::string_view toString(MusicState state) {
    // None moves from -1 to slot 0, and Speed (11) reads slot 12. A number cast from outside the
    // enum yields "None".
    const int index = static_cast<int>(state) + 1;
    return index >= 0 && index < static_cast<int>(MusicStateNames.size()) ? MusicStateNames[index] : "None";
}

}  // namespace holdfast
