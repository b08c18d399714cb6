/*
 * Turns a cutoff frequency into the smoothing coefficient that lowPass applies to each sample.
 */
#include "OnePoleFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Samples.h"

namespace synth {

// The clamp keeps the coefficient between 0 and 1, so the state approaches the input without
// overshooting.
OnePoleFilter::OnePoleFilter(float cutoffHz)
    : coefficient_(
          static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi *
                                            std::clamp(cutoffHz, 1.0f, 0.45f * kSampleRate) / kSampleRate))) {
}

}  // namespace synth
