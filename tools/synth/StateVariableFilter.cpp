/*
 * Works out the filter's coefficients from cutoff and damping, leaving its running state alone so
 * the cutoff can change mid-signal.
 */
#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Samples.h"

namespace synth {

StateVariableFilter::StateVariableFilter(FilterMode mode, float cutoffHz, float q)
    : mode_(mode), damping_(1.0f / std::max(0.1f, q)) {
    setCutoff(cutoffHz);
}

void StateVariableFilter::setCutoff(float cutoffHz) {
    // The tangent below shoots up towards half the sample rate, so the cutoff stops at 10800 Hz.
    const double limited = std::clamp(static_cast<double>(cutoffHz), 10.0, 0.45 * kSampleRate);
    const double g = std::tan(std::numbers::pi * limited / kSampleRate);
    a1_ = static_cast<float>(1.0 / (1.0 + g * (g + damping_)));
    a2_ = static_cast<float>(g) * a1_;
    a3_ = static_cast<float>(g) * a2_;
}

}  // namespace synth
