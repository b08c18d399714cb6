#pragma once

#include <vector>

namespace synth {

// Every clip the game loads is mono at this rate: it makes the three run-music lengths whole samples
// and keeps the thirteen music clips small enough to sit in the mixer's memory for the whole game.
inline constexpr int kSampleRate = 24000;

// A mono signal in full-scale floats (-1 to 1 before the final gain).
using Samples = std::vector<float>;

}  // namespace synth
