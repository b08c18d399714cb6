#pragma once

namespace synth {

// An exponential fall from 1 towards 0, one sample at a time: a fixed factor per sample instead of an exp.
class Falloff {
public:
    explicit Falloff(double timeConstantSeconds);

    // The current level, then one sample further down.
    float next();

private:
    float level_ = 1.0f;
    float factor_;
};

inline float Falloff::next() {
    const float level = level_;
    level_ *= factor_;
    return level;
}

}  // namespace synth
