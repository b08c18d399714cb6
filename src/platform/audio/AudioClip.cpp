/*
 * Builds clips either from samples in memory or from a note of where they lie in a file. The
 * sample count is fixed at construction, so length() stays right after releaseSamples() or for a
 * clip that never held any.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Members initialise in the order the header declares them, so the count is read before the vector
// is moved away.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(std::max(sampleRate, 0)),
      sampleCount_(samples.size()),
      samples_(std::make_shared<const std::vector<std::int16_t>>(std::move(samples))) {}

AudioClip::AudioClip(std::string name, int sampleRate, FileSamples file)
    : name_(std::move(name)),
      sampleRate_(std::max(sampleRate, 0)),
      sampleCount_(file.frames),
      file_(std::move(file)) {}

std::shared_ptr<const AudioClip> AudioClip::silent(std::string name, double seconds, int sampleRate) {
    // Half a second at 1000 Hz gives 500 frames; a negative duration gives none.
    const double frames = std::max(0.0, std::round(seconds * std::max(sampleRate, 0)));
    return std::make_shared<const AudioClip>(std::move(name), sampleRate,
                                             std::vector<std::int16_t>(static_cast<std::size_t>(frames)));
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    // Something for the reference to bind to when the clip holds no samples.
    static const std::vector<std::int16_t> released;
    return samples_ ? *samples_ : released;
}

float AudioClip::length() const {
    if (sampleRate_ <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(sampleCount_) / sampleRate_);
}

void AudioClip::releaseSamples() const {
    samples_.reset();
}

}  // namespace engine
