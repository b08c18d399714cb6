#pragma once

#include <cstddef>
#include <vector>

namespace synth {

// Every clip the game loads is mono at this rate: it makes the three run-music lengths whole samples
// and keeps the thirteen music clips small enough to sit in the mixer's memory for the whole game.
inline constexpr int kSampleRate = 24000;

// The loudest sample of a finished clip, just under full scale.
inline constexpr float kPeakDb = -1.0f;

inline constexpr std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(seconds * kSampleRate);
}

inline constexpr double secondsAt(std::size_t index) {
    return static_cast<double>(index) / kSampleRate;
}

// A mono signal in full-scale floats (-1 to 1 before the final gain).
using Samples = std::vector<float>;

}  // namespace synth
