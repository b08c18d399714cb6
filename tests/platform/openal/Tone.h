#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace enginetest {

// A clip of a steady sine at half of full scale: loud enough to hear, far from clipping.
inline std::shared_ptr<const engine::AudioClip> tone(std::string name, double seconds, int sampleRate = 22050,
                                                     double hertz = 440.0) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * sampleRate));
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(
            16384.0 * std::sin(2.0 * std::numbers::pi * hertz * static_cast<double>(i) / sampleRate)));
    return std::make_shared<const engine::AudioClip>(std::move(name), sampleRate, std::move(samples));
}

// Root mean square of samples (any channel layout); 0 for none.
template <typename Sample>
double rms(const std::vector<Sample>& samples, double fullScale = 1.0) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (const Sample s : samples) {
        const double v = static_cast<double>(s) / fullScale;
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace enginetest
