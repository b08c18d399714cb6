#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

struct WavContent {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::vector<std::int16_t> samples;  // filled only for 16-bit PCM
};

// Reads back a RIFF WAVE file, checking every chunk length against the bytes actually there.
class WavReader {
public:
    // False with a reason in `error` when the file is missing, unreadable, too large or malformed.
    static bool read(const std::filesystem::path& path, WavContent& content, std::string& error);

    // The same on bytes already in memory.
    static bool parse(const std::vector<std::uint8_t>& bytes, WavContent& content, std::string& error);
};

}  // namespace synth
