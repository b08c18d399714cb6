#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A loaded sound: mono 16-bit samples at a sample rate. Clips are shared and never change once made,
// so channels, one-shots and the backend's buffers can all hold the same one.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);

    // A clip of silence of about that length, for content and tests that need only a duration.
    static std::shared_ptr<const AudioClip> silent(std::string name, double seconds, int sampleRate = 1000);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return *samples_; }
    // Seconds of sound; zero for an empty clip or a rate of zero.
    float length() const;

private:
    std::string name_;
    int sampleRate_;
    std::shared_ptr<const std::vector<std::int16_t>> samples_;
};

}  // namespace engine
