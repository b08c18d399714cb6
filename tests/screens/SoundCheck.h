#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace screencheck {

// Whether a recording of the game was heard: long enough, and loud enough to be more than silence.
class SoundCheck {
public:
    // Levels as a share of full scale.
    static constexpr double MinPeak = 0.1;
    static constexpr double MinRms = 0.01;

    struct Loudness {
        double seconds = 0.0;
        double peak = 0.0;
        double rms = 0.0;
    };

    // Of a 16-bit PCM WAV file's bytes (plain or extensible format, any channel count); none when the
    // bytes are not such a file.
    static std::optional<Loudness> measure(std::span<const unsigned char> wav);
    // What is wrong with the recording; empty when nothing is.
    static std::vector<std::string> check(const Loudness& loudness, double minSeconds);
};

}  // namespace screencheck
