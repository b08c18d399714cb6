#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace synth {

// What the game expects to load: one file per clip, with the length it needs.
struct ExpectedClip {
    std::string folder;
    std::string name;
    std::size_t minSamples;
    std::size_t maxSamples;
};

// One of the twelve run-music clips: the tempo sets its length, the timbre its mix.
struct MusicVariant {
    std::string_view name;
    std::size_t samples;
    bool muffled;
    bool rich;
};

class ClipCatalogue {
public:
    static constexpr std::string_view kSoundFolder = "Sounds";
    static constexpr std::string_view kMusicFolder = "Musics";
    static constexpr std::string_view kLobbyName = "LobbyMusic";

    // One pass of the run piece at normal, slowed and fast tempo: 47.352 s, 60.024 s and 32.496 s.
    static constexpr std::size_t kNeutralSamples = 1'515'264;
    static constexpr std::size_t kSlowedSamples = 1'920'768;
    static constexpr std::size_t kSpeedSamples = 1'039'872;

    // The run clips in the order of the music states that play them.
    static std::array<MusicVariant, 12> runVariants();

    static std::vector<std::string_view> effectNames();

    // Every clip the synthesiser writes, effects first.
    static std::vector<ExpectedClip> expectedClips();
};

}  // namespace synth
