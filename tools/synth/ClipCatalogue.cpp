/*
 * Lists the clips with their folders, names and allowed lengths in samples. The full list is put
 * together from the effect names, the lobby piece and the run variants, so a name added to either
 * list is expected as well.
 */
#include "ClipCatalogue.h"

#include "Samples.h"

namespace synth {

namespace {

// An effect may last from 10 ms to 5 s, the lobby piece from 30 to 60 s.
constexpr std::size_t kShortestEffect = kSampleRate / 100;
constexpr std::size_t kLongestEffect = 5 * kSampleRate;
constexpr std::size_t kShortestLobby = 30 * kSampleRate;
constexpr std::size_t kLongestLobby = 60 * kSampleRate;

}  // namespace

// Each tempo has all four mixes of muffled and rich once, but not in the same order, so look
// entries up rather than compute their place.
std::array<MusicVariant, 12> ClipCatalogue::runVariants() {
    return {{{"fc01", kNeutralSamples, false, false},
             {"fc02", kNeutralSamples, true, false},
             {"fc03", kNeutralSamples, false, true},
             {"fc04", kNeutralSamples, true, true},
             {"fc05", kSlowedSamples, true, false},
             {"fc06", kSlowedSamples, false, true},
             {"fc07", kSlowedSamples, true, true},
             {"fc08", kSlowedSamples, false, false},
             {"fc09", kSpeedSamples, true, false},
             {"fc10", kSpeedSamples, false, true},
             {"fc11", kSpeedSamples, false, false},
             {"fc12", kSpeedSamples, true, true}}};
}

std::vector<std::string_view> ClipCatalogue::effectNames() {
    return {"UICLICK", "UIOK",      "get1",   "pop",    "metal",  "FaucilHit", "loose", "win1",
            "win3",    "winultime", "sweep1", "sweep2", "sweep3", "windup",    "tick",  "chime"};
}

std::vector<ExpectedClip> ClipCatalogue::expectedClips() {
    std::vector<ExpectedClip> clips;
    for (const std::string_view name : effectNames()) {
        clips.push_back({std::string(kSoundFolder), std::string(name), kShortestEffect, kLongestEffect});
    }
    clips.push_back({std::string(kMusicFolder), std::string(kLobbyName), kShortestLobby, kLongestLobby});
    for (const MusicVariant& variant : runVariants()) {
        // Equal limits demand an exact length.
        clips.push_back(
            {std::string(kMusicFolder), std::string(variant.name), variant.samples, variant.samples});
    }
    return clips;
}

}  // namespace synth
