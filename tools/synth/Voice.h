#pragma once

#include <cstdint>

#include "Noise.h"
#include "Oscillator.h"
#include "Patch.h"
#include "Samples.h"
#include "StateVariableFilter.h"

namespace synth {

// One note of a patch, rendered on its own so a sequencer can mix it in anywhere.
class Voice {
public:
    Voice(const Patch& patch, double note, float velocity, std::uint32_t seed);

    // The whole note: held for gateSeconds, then released until it can no longer be heard.
    Samples render(double gateSeconds);

private:
    void updateControls(double seconds);
    float nextSample();

    const Patch& patch_;
    double baseFrequency_;
    float velocity_;
    Oscillator first_;
    Oscillator second_;
    Noise noise_;
    StateVariableFilter filter_;
    double secondFactor_;
    float secondLevel_ = 0.0f;
    float noiseLevel_ = 0.0f;
};

}  // namespace synth
