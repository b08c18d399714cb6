#pragma once

namespace synth {

enum class FilterMode { LowPass, BandPass, HighPass };

// Two-pole resonant filter that stays stable while its cutoff moves from sample to sample.
class StateVariableFilter {
public:
    StateVariableFilter(FilterMode mode, float cutoffHz, float q = 0.707f);

    // Cutoff is kept between 10 Hz and just under the Nyquist limit.
    void setCutoff(float cutoffHz);

    float process(float input);

private:
    FilterMode mode_;
    float damping_;
    float a1_ = 0.0f;
    float a2_ = 0.0f;
    float a3_ = 0.0f;
    float state1_ = 0.0f;
    float state2_ = 0.0f;
};

inline float StateVariableFilter::process(float input) {
    const float v3 = input - state2_;
    const float band = a1_ * state1_ + a2_ * v3;
    const float low = state2_ + a2_ * state1_ + a3_ * v3;
    state1_ = 2.0f * band - state1_;
    state2_ = 2.0f * low - state2_;
    switch (mode_) {
        case FilterMode::LowPass:
            return low;
        case FilterMode::BandPass:
            return band;
        case FilterMode::HighPass:
            return input - damping_ * band - low;
    }
    return low;
}

}  // namespace synth
