/*
 * Builds a complete WAVE file in memory, header first and then the samples, and saves it in one
 * write. The sizes in the header are worked out from the sample count before anything is written,
 * so nothing has to be patched afterwards. The 32-bit size fields limit the clip length, which
 * write checks before it encodes.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace synth {

namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBytesPerSample = kBitsPerSample / 8;
// The bytes after the RIFF size field and before the samples: 4 for "WAVE", 24 for the format
// chunk and 8 for the data chunk's header.
constexpr std::uint32_t kHeaderBytesAfterSize = 36;

// The array type accepts a four-letter literal with its terminator, which is not written.
void putText(std::vector<std::uint8_t>& bytes, const char (&text)[5]) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(text[i]));
}

void putU16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xffu));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    putU16(bytes, static_cast<std::uint16_t>(value & 0xffffu));
    putU16(bytes, static_cast<std::uint16_t>(value >> 16));
}

std::int16_t toPcm(float value) {
    // Clamped before scaling so the result fits 16 bits. Both ends scale alike: 1 gives 32767 and
    // -1 gives -32767.
    const long scaled = std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
    return static_cast<std::int16_t>(scaled);
}

}  // namespace

std::vector<std::uint8_t> WavWriter::encode(const Samples& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kHeaderBytesAfterSize + 8 + dataBytes);
    putText(bytes, "RIFF");
    // Three samples make 6 data bytes, so this field holds 42 and the file is 50 bytes long.
    putU32(bytes, kHeaderBytesAfterSize + dataBytes);
    putText(bytes, "WAVE");
    putText(bytes, "fmt ");
    putU32(bytes, 16);
    putU16(bytes, kPcmFormat);
    putU16(bytes, kChannels);
    putU32(bytes, kSampleRate);
    putU32(bytes, kSampleRate * kChannels * kBytesPerSample);
    putU16(bytes, kChannels * kBytesPerSample);
    putU16(bytes, kBitsPerSample);
    putText(bytes, "data");
    putU32(bytes, dataBytes);
    // Two bytes per sample keep the data chunk even, so it needs no padding byte.
    for (const float value : samples) putU16(bytes, static_cast<std::uint16_t>(toPcm(value)));
    return bytes;
}

bool WavWriter::write(const std::filesystem::path& path, const Samples& samples) {
    constexpr std::size_t kMaxSamples =
        (std::numeric_limits<std::uint32_t>::max() - kHeaderBytesAfterSize) / 2;
    if (samples.size() > kMaxSamples) return false;
    const std::vector<std::uint8_t> bytes = encode(samples);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a late write error shows up in the check below, as
    // does a failed open.
    file.close();
    return !file.fail();
}

}  // namespace synth
