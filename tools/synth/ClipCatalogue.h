#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Samples.h"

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
    // Whole sample counts at the clip rate (47'352 ms, 60'024 ms and 32'496 ms all divide evenly).
    static constexpr std::size_t kNeutralSamples = std::size_t{47'352} * kSampleRate / 1000;
    static constexpr std::size_t kSlowedSamples = std::size_t{60'024} * kSampleRate / 1000;
    static constexpr std::size_t kSpeedSamples = std::size_t{32'496} * kSampleRate / 1000;
    static_assert(std::size_t{47'352} * kSampleRate % 1000 == 0 &&
                  std::size_t{60'024} * kSampleRate % 1000 == 0 &&
                  std::size_t{32'496} * kSampleRate % 1000 == 0);

    // The run clips in the order of the music states that play them.
    static std::array<MusicVariant, 12> runVariants();

    static std::vector<std::string_view> effectNames();

    // Every clip the synthesiser writes, effects first.
    static std::vector<ExpectedClip> expectedClips();
};

}  // namespace synth
