/*
 * Turns a note's envelope times into per-sample steps and factors, which next() in the header then
 * applies.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>

#include "Samples.h"

namespace synth {

namespace {

constexpr float kInaudible = 1e-3f;              // -60 dB under the note's own peak
constexpr double kTimeConstantsToSilence = 6.9;  // e^-6.9 is about -60 dB

float factorFor(float timeConstantSeconds) {
    // The floor avoids dividing by zero: a time of 0 gives a factor of practically 0, so the level
    // drops at once.
    const double samples = std::max(1e-3, static_cast<double>(timeConstantSeconds) * kSampleRate);
    return static_cast<float>(std::exp(-1.0 / samples));
}

}  // namespace

Envelope::Envelope(const EnvelopeShape& shape, std::int64_t gateSamples)
    : sustain_(std::clamp(shape.sustain, 0.0f, 1.0f)),
      attackStep_(1.0f / std::max(1.0f, shape.attack * kSampleRate)),
      decayFactor_(factorFor(shape.decay)),
      releaseFactor_(factorFor(shape.release)),
      gate_(std::max<std::int64_t>(1, gateSamples)),
      length_(gate_ +
              static_cast<std::int64_t>(std::ceil(shape.release * kSampleRate * kTimeConstantsToSilence))) {}

bool Envelope::silent() const {
    // A note in its attack is quiet but about to rise, so it must not count as silent.
    const bool holding = position_ < gate_ && (attacking_ || sustain_ > kInaudible);
    return !holding && level_ < kInaudible;
}

}  // namespace synth
