#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Samples.h"

namespace synth {

// Writes clips as the game loads them: RIFF WAVE, 16-bit little-endian PCM, mono, at kSampleRate.
class WavWriter {
public:
    // Returns false when the file cannot be written completely.
    static bool write(const std::filesystem::path& path, const Samples& samples);

    // The whole file in memory; full scale is ±1, anything beyond is clipped.
    static std::vector<std::uint8_t> encode(const Samples& samples);
};

}  // namespace synth
