/*
 * Assembles the bytes of a small WAVE file from plain fields, so that a test can state a good file
 * or one with a single lie in it. build() lays out the format and data chunks through chunk(),
 * which in turn uses the little-endian writers put16() and put32(). Sizes and block alignment are
 * worked out from the contents unless an override is set, and an override changes only the number
 * written, never the bytes that follow.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace enginetest {

// Builds a RIFF/WAVE file in memory, with knobs to make it wrong in one place.
struct WavBytes {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 8000;
    std::uint16_t bitsPerSample = 16;
    std::optional<std::uint16_t> blockAlign;  // default: channels × bytes per sample
    std::vector<std::int16_t> samples;        // interleaved
    std::string chunksBefore;                 // raw chunks placed before "fmt "
    bool dataFirst = false;
    std::optional<std::uint32_t> riffSize;
    std::optional<std::uint32_t> dataSize;
    std::optional<std::uint32_t> fmtSize;

    static void put16(std::string& out, std::uint32_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>((v >> 8) & 0xff);
    }
    // Low half first, so 0x11223344 comes out as 44 33 22 11.
    static void put32(std::string& out, std::uint32_t v) {
        put16(out, v & 0xffff);
        put16(out, v >> 16);
    }
    static std::string chunk(const std::string& id, const std::string& body,
                             std::optional<std::uint32_t> size = {}) {
        std::string out = id;
        put32(out, size.value_or(static_cast<std::uint32_t>(body.size())));
        out += body;
        // Chunks start on even offsets. The padding byte is not counted in the size: a body of
        // "abc" declares 3 but takes 4 bytes.
        if (body.size() % 2 == 1) out += '\0';
        return out;
    }

    std::string build() const {
        std::string fmt;
        put16(fmt, format);
        put16(fmt, channels);
        put32(fmt, sampleRate);
        const std::uint16_t align =
            blockAlign.value_or(static_cast<std::uint16_t>(channels * bitsPerSample / 8));
        // Unsigned arithmetic, so an absurd rate wraps round instead of overflowing.
        put32(fmt, sampleRate * align);
        put16(fmt, align);
        put16(fmt, bitsPerSample);
        std::string data;
        // The cast keeps the bit pattern of negative samples: -1 is written as FF FF.
        for (const std::int16_t s : samples) put16(data, static_cast<std::uint16_t>(s));
        const std::string fmtChunk = chunk("fmt ", fmt, fmtSize);
        const std::string dataChunk = chunk("data", data, dataSize);
        std::string body = "WAVE" + chunksBefore + (dataFirst ? dataChunk + fmtChunk : fmtChunk + dataChunk);
        std::string out = "RIFF";
        put32(out, riffSize.value_or(static_cast<std::uint32_t>(body.size())));
        return out + body;
    }
};

}  // namespace enginetest
