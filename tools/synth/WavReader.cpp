/*
 * Loads a WAVE file into memory and walks its chunks until it reaches the sample data. Chunks
 * other than format and data are skipped, and the format must come first because it decides
 * whether the samples are decoded. A failed parse may already have filled in the format fields.
 */
#include "WavReader.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace synth {

namespace {

constexpr std::uintmax_t kLargestFile = 256u * 1024u * 1024u;
constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kFormatBytes = 16;

std::uint16_t u16At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Low byte first: bytes 0x34 0x12 give 0x1234, whatever the byte order of the machine.
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(u16At(bytes, offset)) |
           (static_cast<std::uint32_t>(u16At(bytes, offset + 2)) << 16);
}

bool tagAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, const char* tag) {
    return std::memcmp(bytes.data() + offset, tag, 4) == 0;
}

void readFormat(const std::vector<std::uint8_t>& bytes, std::size_t offset, WavContent& content) {
    content.format = u16At(bytes, offset);
    content.channels = u16At(bytes, offset + 2);
    content.sampleRate = u32At(bytes, offset + 4);
    // The six bytes passed over hold the byte rate and block size, which follow from the other
    // fields.
    content.bitsPerSample = u16At(bytes, offset + 14);
}

void readSamples(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t size,
                 WavContent& content) {
    // An odd last byte is dropped, as it is only half a sample.
    content.samples.resize(size / 2);
    for (std::size_t i = 0; i < content.samples.size(); ++i) {
        // The cast brings back the sign: 0xffff becomes -1.
        content.samples[i] = static_cast<std::int16_t>(u16At(bytes, offset + 2 * i));
    }
}

}  // namespace

bool WavReader::read(const std::filesystem::path& path, WavContent& content, std::string& error) {
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(path, failure);
    if (failure) {
        error = "missing or unreadable";
        return false;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kLargestFile) {
        error = "larger than any clip should be";
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A read that comes up short also sets the fail state, for example if the file shrank after
    // its size was taken.
    if (!file) {
        error = "could not be read";
        return false;
    }
    return parse(bytes, content, error);
}

bool WavReader::parse(const std::vector<std::uint8_t>& bytes, WavContent& content, std::string& error) {
    if (bytes.size() < kRiffHeaderBytes || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::size_t offset = kRiffHeaderBytes;
    // The offset never passes the end here, so the unsigned subtraction cannot wrap.
    while (bytes.size() - offset >= kChunkHeaderBytes) {
        const std::size_t size = u32At(bytes, offset + 4);
        const std::size_t body = offset + kChunkHeaderBytes;
        // Compared with the bytes left instead of adding size to body, which could overflow where
        // size_t has 32 bits.
        if (size > bytes.size() - body) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (tagAt(bytes, offset, "fmt ")) {
            if (size < kFormatBytes) {
                error = "format chunk too short";
                return false;
            }
            readFormat(bytes, body, content);
            haveFormat = true;
        } else if (tagAt(bytes, offset, "data")) {
            if (!haveFormat) {
                error = "sample data before the format chunk";
                return false;
            }
            // Other formats still count as a success, with the samples left untouched, so callers
            // must check the format fields before using them.
            if (content.format == 1 && content.bitsPerSample == 16) readSamples(bytes, body, size, content);
            return true;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: a 5-byte
        // body at 20 puts the next chunk at 26.
        offset = body + size + (size & 1u);
        // A last chunk of odd size without its padding byte puts the offset one past the end.
        if (offset > bytes.size()) break;
    }
    error = haveFormat ? "no sample data" : "no format chunk";
    return false;
}

}  // namespace synth
