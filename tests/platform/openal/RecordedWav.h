#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace enginetest {

// The 16-bit samples of the "data" chunk of a WAV file, whatever its format tag (the mixer's file
// output writes the extensible one); nothing if there is no whole data chunk.
inline std::optional<std::vector<std::int16_t>> wavSamples(const std::string& bytes) {
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
        return v;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(at + 4);
        if (size > bytes.size() - at - 8) return std::nullopt;
        if (bytes.compare(at, 4, "data") == 0) {
            std::vector<std::int16_t> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] =
                    static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at + 8 + 2 * i]) |
                                              (static_cast<std::uint8_t>(bytes[at + 9 + 2 * i]) << 8));
            return samples;
        }
        at += 8 + size + size % 2;
    }
    return std::nullopt;
}

}  // namespace enginetest
