#pragma once

#include <cstdint>

namespace synth {

// White noise from a fixed seed, so every render writes the same bytes.
class Noise {
public:
    explicit Noise(std::uint32_t seed);

    // Next sample, uniform in [-1, 1).
    float next();

private:
    std::uint32_t state_;
};

inline float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

}  // namespace synth
