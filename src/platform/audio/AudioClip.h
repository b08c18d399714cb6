#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A loaded sound: mono 16-bit samples at a sample rate. Clips are shared and never change once made,
// so channels, one-shots and the backend's buffers can all hold the same one.
class AudioClip {
public:
    // Where a clip's samples lie in its WAV file, for a clip read without them: 16-bit PCM frames of
    // `channels` samples each, `frames` of them from byte `offset` on.
    struct FileSamples {
        std::filesystem::path path;
        std::uint64_t offset = 0;
        std::size_t frames = 0;
        int channels = 1;
    };

    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);
    // A clip whose samples stay in its file until a mixer reads or streams them.
    AudioClip(std::string name, int sampleRate, FileSamples file);

    // A clip of silence of about that length, for content and tests that need only a duration.
    static std::shared_ptr<const AudioClip> silent(std::string name, double seconds, int sampleRate = 1000);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    // The samples; empty once released to a mixer that holds its own copy, or kept in the file.
    const std::vector<std::int16_t>& samples() const;
    // Samples the clip was made with, released or not.
    std::size_t sampleCount() const { return sampleCount_; }
    // Seconds of sound; zero for an empty clip or a rate of zero.
    float length() const;
    // Drops this copy of the samples once a mixer holds its own: every clip would otherwise sit in
    // memory twice for the whole game. Name, rate and length stay.
    void releaseSamples() const;
    // Where the samples are on disk; null for a clip made in memory.
    const FileSamples* file() const { return file_ ? &*file_ : nullptr; }

private:
    std::string name_;
    int sampleRate_;
    std::size_t sampleCount_;
    mutable std::shared_ptr<const std::vector<std::int16_t>> samples_;
    std::optional<FileSamples> file_;
};

}  // namespace engine
