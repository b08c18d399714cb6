#pragma once

namespace synth {

// Gentle 6 dB per octave smoothing, for taking the edge off a whole mix or an echo.
class OnePoleFilter {
public:
    explicit OnePoleFilter(float cutoffHz);

    float lowPass(float input);

private:
    float coefficient_;
    float state_ = 0.0f;
};

inline float OnePoleFilter::lowPass(float input) {
    state_ += coefficient_ * (input - state_);
    return state_;
}

}  // namespace synth
