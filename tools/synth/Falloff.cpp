/*
 * Turns a time constant into the factor that next() applies per sample.
 */
#include "Falloff.h"

#include <algorithm>
#include <cmath>

#include "Samples.h"

namespace synth {

Falloff::Falloff(double timeConstantSeconds)
    : factor_(static_cast<float>(std::exp(-1.0 / std::max(1e-3, timeConstantSeconds * kSampleRate)))) {}

}  // namespace synth
