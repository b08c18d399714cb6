#pragma once

#include <vector>

namespace synth {

// Every clip the game loads is mono at this rate: it makes the three run-music lengths whole samples.
inline constexpr int kSampleRate = 32000;

// A mono signal in full-scale floats (-1 to 1 before the final gain).
using Samples = std::vector<float>;

}  // namespace synth
