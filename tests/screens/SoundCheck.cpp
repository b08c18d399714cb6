/*
 * Reads a WAV file from memory and judges whether it holds enough audible sound. measure walks the
 * RIFF chunks, remembers the format from "fmt " and hands the "data" bytes to levels, which turns
 * them into duration, peak and RMS. check then compares those figures with the limits,
 * independently of the file.
 */
#include "SoundCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string_view>

namespace screencheck {

namespace {

// The magnitude of the lowest 16-bit sample, so -32768 gives exactly 1.0 and no level exceeds it.
constexpr double FullScale = 32768.0;

// Little-endian, as RIFF stores numbers. The caller must make sure that four bytes exist from at.
std::uint32_t u32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t u16(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool is(std::span<const unsigned char> b, std::size_t at, std::string_view id) {
    return std::string_view(reinterpret_cast<const char*>(b.data() + at), 4) == id;
}

// Needs a non-zero channel count and rate, since it divides by both; measure refuses zeros
// beforehand.
SoundCheck::Loudness levels(std::span<const unsigned char> data, int channels, std::uint32_t rate) {
    const std::size_t samples = data.size() / 2;
    double peak = 0.0, squares = 0.0;
    for (std::size_t i = 0; i < samples; ++i) {
        // The cast to int16_t restores the sign: bytes FF FF become -1, not 65535.
        const double level =
            std::abs(static_cast<double>(static_cast<std::int16_t>(u16(data, 2 * i)))) / FullScale;
        peak = std::max(peak, level);
        squares += level * level;
    }
    const double frames = static_cast<double>(samples) / channels;
    // Empty data would make the mean 0 / 0, so its RMS is set to 0.
    return {frames / rate, peak, samples ? std::sqrt(squares / static_cast<double>(samples)) : 0.0};
}

std::string levelText(double value) {
    std::ostringstream text;
    text << std::setprecision(3) << value;
    return text.str();
}

}  // namespace

std::optional<SoundCheck::Loudness> SoundCheck::measure(std::span<const unsigned char> wav) {
    if (wav.size() < 12 || !is(wav, 0, "RIFF") || !is(wav, 8, "WAVE")) return std::nullopt;
    int channels = 0, bits = 0;
    std::uint32_t rate = 0;
    // at never exceeds wav.size() here, or the unsigned subtraction would wrap; the test at the
    // end of the loop keeps it so.
    for (std::size_t at = 12; wav.size() - at >= 8;) {
        const std::uint32_t size = u32(wav, at + 4);
        if (size > wav.size() - at - 8) return std::nullopt;
        const auto body = wav.subspan(at + 8, size);
        if (is(wav, at, "fmt ") && size >= 16) {
            channels = u16(body, 2);
            rate = u32(body, 4);
            bits = u16(body, 14);
        } else if (is(wav, at, "data")) {
            // The format must come before the data, because the samples cannot be interpreted
            // without it.
            if (channels <= 0 || rate == 0 || bits != 16) return std::nullopt;
            return levels(body, channels, rate);
        }
        // Chunks are padded to even length: a size of 5 advances by 14.
        at += 8 + size + size % 2;
        if (at > wav.size()) return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> SoundCheck::check(const Loudness& loudness, double minSeconds) {
    std::vector<std::string> complaints;
    if (loudness.seconds < minSeconds)
        complaints.push_back("only " + levelText(loudness.seconds) + " s recorded, expected at least " +
                             levelText(minSeconds));
    if (loudness.peak < MinPeak)
        complaints.push_back("peak " + levelText(loudness.peak) + " of full scale: silent");
    if (loudness.rms < MinRms)
        complaints.push_back("RMS " + levelText(loudness.rms) + " of full scale: silent");
    return complaints;
}

}  // namespace screencheck
