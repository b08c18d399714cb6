#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

// Reads RIFF/WAVE files of 16-bit PCM, mono or stereo (folded to mono), at any sample rate. The bytes
// are untrusted: every size is checked against what is left, and a bad file gives an error, never a
// crash or a huge allocation.
class WavReader {
public:
    // More samples than this (all channels together) is refused: no clip of the game comes near it.
    static constexpr std::size_t MaxSamples = std::size_t{64} * 1024 * 1024;
    static constexpr int MaxSampleRate = 1'000'000;

    struct Result {
        std::shared_ptr<const AudioClip> clip;  // null on failure
        std::string error;                      // why, when clip is null
        explicit operator bool() const { return clip != nullptr; }
    };

    static Result read(std::span<const std::uint8_t> bytes, std::string clipName);
    static Result readFile(const std::filesystem::path& file, std::string clipName);
    // Reads only the chunk headers and the format: the clip knows its rate, length and where its
    // samples lie in the file, and holds none of them. The same checks as a whole read.
    static Result readFileHeader(const std::filesystem::path& file, std::string clipName);
};

}  // namespace engine
