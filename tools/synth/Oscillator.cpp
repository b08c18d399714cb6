/*
 * Prepares an oscillator's phase and step within the ranges that its inline stepping relies on.
 */
#include "Oscillator.h"

#include <algorithm>

#include "Samples.h"

namespace synth {

// Any start phase is wrapped into [0, 1); -0.25 becomes 0.75.
Oscillator::Oscillator(Waveform waveform, float pulseWidth, double startPhase)
    : waveform_(waveform),
      pulseWidth_(std::clamp(static_cast<double>(pulseWidth), 0.05, 0.95)),
      phase_(startPhase - std::floor(startPhase)) {}

// Staying below half a cycle per sample lets one subtraction wrap the phase and keeps the two edge
// corrections from overlapping.
void Oscillator::setFrequency(double frequencyHz) {
    increment_ = std::clamp(frequencyHz / kSampleRate, 1e-7, 0.49);
}

}  // namespace synth
