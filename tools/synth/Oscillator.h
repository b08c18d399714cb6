#pragma once

#include <cmath>

namespace synth {

enum class Waveform { Sine, Triangle, Saw, Pulse };

// A phase-accumulating oscillator; saw and pulse edges are smoothed so high notes do not alias harshly.
// The per-sample steps live in this header so every voice loop can inline them.
class Oscillator {
public:
    explicit Oscillator(Waveform waveform, float pulseWidth = 0.5f, double startPhase = 0.0);

    // Voices change pitch only every few samples, so the frequency is set apart from stepping.
    void setFrequency(double frequencyHz);

    // One sample at the set frequency, then the phase moves on by frequency / sample rate.
    float next() {
        const float value = shape();
        phase_ += increment_;
        if (phase_ >= 1.0) phase_ -= 1.0;
        return value;
    }

    float next(double frequencyHz) {
        setFrequency(frequencyHz);
        return next();
    }

    // sin(2π·phase) for a phase in [0, 1), cheap enough to call for every sample of every voice.
    static float sine(double phase) {
        // Parabola through the half-waves, then one refinement step: error below 0.1 %.
        const double u = 2.0 * (phase - std::floor(phase)) - 1.0;
        const double rough = -4.0 * (u - u * std::abs(u));
        return static_cast<float>(rough + 0.225 * (rough * std::abs(rough) - rough));
    }

private:
    // Correction that rounds off a unit step at phase 0 over one sample on either side.
    double edgeCorrection(double phase) const {
        if (phase < increment_) {
            const double t = phase / increment_;
            return t + t - t * t - 1.0;
        }
        if (phase > 1.0 - increment_) {
            const double t = (phase - 1.0) / increment_;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }

    float shape() const {
        switch (waveform_) {
            case Waveform::Sine:
                return sine(phase_);
            case Waveform::Triangle:
                return static_cast<float>(4.0 * std::abs(phase_ - 0.5) - 1.0);
            case Waveform::Saw:
                return static_cast<float>(2.0 * phase_ - 1.0 - edgeCorrection(phase_));
            case Waveform::Pulse: {
                const double high = phase_ < pulseWidth_ ? 1.0 : -1.0;
                const double fall = phase_ < pulseWidth_ ? phase_ + 1.0 - pulseWidth_ : phase_ - pulseWidth_;
                // A narrow pulse sits off centre; taking its average out keeps envelopes from thumping.
                const double average = 2.0 * pulseWidth_ - 1.0;
                return static_cast<float>(high - average + edgeCorrection(phase_) - edgeCorrection(fall));
            }
        }
        return 0.0f;
    }

    Waveform waveform_;
    double pulseWidth_;
    double phase_;
    double increment_ = 0.0;
};

}  // namespace synth
