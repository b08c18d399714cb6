#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace holdfast {

// The content documents the game reads as a whole at boot, as the asset folder names them; the
// content fuzz target and its seed writer number them the same way.
struct ContentDocuments {
    static constexpr std::array<const char*, 10> Paths{
        "content/playfield", "content/hud", "content/Valley",     "content/Desert",  "content/Castle",
        "content/Forest",    "content/Ice", "content/animations", "content/economy", "content/screens"};
    static constexpr std::size_t Count = Paths.size();
    static std::string path(std::size_t index) { return Paths[index]; }
};

}  // namespace holdfast
