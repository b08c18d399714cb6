/*
 * Turns WAV bytes into a clip along two paths that apply the same rules. read works on a whole
 * file in memory: it checks the RIFF header, collects the format and data chunks, checks the
 * format and only then decodes to mono; readFile loads the bytes for it. readFileHeader walks the
 * same chunks through a file stream, skips the sample data and records its position instead. A
 * change to the rules of one chunk walk has to be made in the other too, or the two would accept
 * different files.
 */
#include "platform/audio/WavReader.h"

#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr std::uint16_t PcmFormat = 1;
// The last field read, bitsPerSample, starts at byte 14 and ends at 16.
constexpr std::size_t FmtMinimum = 16;
// Room for the header and small metadata chunks beside the largest accepted sample data.
constexpr std::uintmax_t MaxFileBytes = WavReader::MaxSamples * 2 + 1024 * 1024;

// Little-endian: bytes 44 AC (hex) give 0xAC44, which is 44100. There is no bounds check, so
// callers make sure that at + 1 is inside the span.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The view points into b and is valid only as long as those bytes are.
std::string_view fourCC(std::span<const std::uint8_t> b, std::size_t at) {
    return {reinterpret_cast<const char*>(b.data() + at), 4};
}

// Chunk ids come straight from the file and end up in error messages, so bytes outside printable
// ASCII become question marks.
std::string printable(std::string_view id) {
    std::string out;
    for (const char c : id) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

// The optionals tell a missing chunk from an empty one: a data chunk of zero bytes is accepted and
// gives a clip without samples. The data span refers to the caller's bytes and copies nothing.
struct Chunks {
    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
};

WavReader::Result failure(std::string why) {
    return {nullptr, std::move(why)};
}

// Walks the chunks inside the RIFF body; the first "fmt " and the first "data" are kept.
std::optional<std::string> collectChunks(std::span<const std::uint8_t> body, Chunks& found) {
    std::size_t at = 0;
    while (at < body.size()) {
        // at never exceeds body.size() here, so the subtraction cannot wrap.
        if (body.size() - at < 8) return "truncated chunk header";
        const std::string_view id = fourCC(body, at);
        const std::uint32_t size = u32(body, at + 4);
        at += 8;
        // Compared with what is left rather than as at + size, a sum that could wrap where size_t
        // is 32 bits.
        if (size > body.size() - at) return "chunk '" + printable(id) + "' runs past the end";
        const auto content = body.subspan(at, size);
        if (id == "fmt " && !found.format) {
            if (size < FmtMinimum) return "format chunk too short";
            found.format =
                Format{u16(content, 0), u16(content, 2), u32(content, 4), u16(content, 12), u16(content, 14)};
        } else if (id == "data" && !found.data) {
            found.data = content;
        }
        at += size;
        // A chunk of 5 bytes takes up 6. The pad byte may be missing after the last chunk, so it
        // is skipped only if there is one.
        if (size % 2 == 1 && at < body.size()) ++at;  // chunks are padded to an even size
    }
    return std::nullopt;
}

// Gives the reason for a refusal, or nothing when the format is accepted. Both paths call it
// before they use channels or blockAlign in arithmetic.
std::optional<std::string> checkFormat(const Format& format) {
    if (format.tag != PcmFormat) return "not PCM (format " + std::to_string(format.tag) + ")";
    if (format.channels == 0) return "no channels";
    if (format.channels > 2)
        return std::to_string(format.channels) + " channels; only mono and stereo are read";
    if (format.bitsPerSample != 16)
        return std::to_string(format.bitsPerSample) + "-bit samples; only 16-bit are read";
    if (format.sampleRate == 0 || format.sampleRate > static_cast<std::uint32_t>(WavReader::MaxSampleRate))
        return "sample rate " + std::to_string(format.sampleRate) + " out of range";
    // 2 bytes for mono and 4 for stereo. This also rules out zero, by which readFileHeader would
    // otherwise divide.
    if (format.blockAlign != format.channels * 2) return "block size does not match the channels";
    return std::nullopt;
}

std::vector<std::int16_t> decode(std::span<const std::uint8_t> data, int channels) {
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
    // Bytes that do not fill a last frame are dropped: 10 bytes of stereo give 2 frames.
    const std::size_t frames = data.size() / frameBytes;
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t at = i * frameBytes;
        const auto left = static_cast<std::int16_t>(u16(data, at));
        if (channels == 1) {
            samples[i] = left;
        } else {
            const auto right = static_cast<std::int16_t>(u16(data, at + 2));
            // The sum is taken as int because it may not fit 16 bits: 30000 and 20000 add up to
            // 50000 and fold to 25000.
            samples[i] = static_cast<std::int16_t>((static_cast<int>(left) + right) / 2);
        }
    }
    return samples;
}

// The format and where the samples start, found by reading chunk headers and skipping their bodies.
struct FileChunks {
    std::optional<Format> format;
    std::optional<std::uint64_t> dataOffset;
    std::uint32_t dataBytes = 0;
};

// False also when the file ends before count bytes, since a short read sets the stream's fail
// state.
bool readBytes(std::ifstream& in, std::uint8_t* into, std::size_t count) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count)));
}

// Walks the chunks of a RIFF body of bodyBytes starting at byte 12 of the file, as collectChunks does.
std::optional<std::string> collectFileChunks(std::ifstream& in, std::uint64_t bodyBytes, FileChunks& found) {
    std::uint64_t at = 0;
    while (at < bodyBytes) {
        if (bodyBytes - at < 8) return "truncated chunk header";
        std::uint8_t header[8];
        if (!readBytes(in, header, sizeof header)) return "cannot read the file";
        const std::span<const std::uint8_t> head(header);
        const std::string_view id = fourCC(head, 0);
        const std::uint32_t size = u32(head, 4);
        at += 8;
        if (size > bodyBytes - at) return "chunk '" + printable(id) + "' runs past the end";
        // Counts the bytes of this chunk still unread, which is how far the stream must move to
        // reach the next header.
        std::uint64_t skip = size;
        if (id == "fmt " && !found.format) {
            if (size < FmtMinimum) return "format chunk too short";
            std::uint8_t body[FmtMinimum];
            if (!readBytes(in, body, sizeof body)) return "cannot read the file";
            const std::span<const std::uint8_t> content(body);
            found.format =
                Format{u16(content, 0), u16(content, 2), u32(content, 4), u16(content, 12), u16(content, 14)};
            // The fields just read have already moved the stream: a format chunk of 18 bytes
            // leaves 2 to skip.
            skip -= FmtMinimum;
        } else if (id == "data" && !found.dataOffset) {
            // at counts from the start of the body, which is byte 12 of the file. With a 16-byte
            // format chunk first, at is 32 here and the samples start at byte 44.
            found.dataOffset = 12 + at;
            found.dataBytes = size;
        }
        at += size;
        if (size % 2 == 1 && at < bodyBytes) {
            ++at;
            ++skip;
        }
        // Nothing is read after the last chunk, so no seek is needed there.
        if (at < bodyBytes && !in.seekg(static_cast<std::streamoff>(skip), std::ios::cur))
            return "cannot read the file";
    }
    return std::nullopt;
}

}  // namespace

WavReader::Result WavReader::read(std::span<const std::uint8_t> bytes, std::string clipName) {
    if (bytes.size() < 12) return failure("too short for a RIFF header");
    if (fourCC(bytes, 0) != "RIFF" || fourCC(bytes, 8) != "WAVE") return failure("not a RIFF/WAVE file");
    // The RIFF size counts from byte 8 and includes the 4 bytes of "WAVE". A 144-byte file states
    // 136, and its chunks fill the 132 bytes from byte 12 on. Bytes after the stated size are
    // ignored.
    const std::uint32_t riffSize = u32(bytes, 4);
    if (riffSize < 4) return failure("RIFF size too small");
    if (riffSize > bytes.size() - 8) return failure("RIFF size runs past the end of the file");

    Chunks chunks;
    if (auto error = collectChunks(bytes.subspan(12, riffSize - 4), chunks)) return failure(*error);
    if (!chunks.format) return failure("no format chunk");
    if (!chunks.data) return failure("no data chunk");
    if (auto error = checkFormat(*chunks.format)) return failure(*error);
    // Comes before decode, which allocates according to this size.
    if (chunks.data->size() / 2 > MaxSamples) return failure("too many samples");

    const Format& format = *chunks.format;
    return {std::make_shared<const AudioClip>(std::move(clipName), static_cast<int>(format.sampleRate),
                                              decode(*chunks.data, format.channels)),
            {}};
}

WavReader::Result WavReader::readFile(const std::filesystem::path& file, std::string clipName) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return failure("cannot read: " + error.message());
    // Checked before the buffer is allocated, as its size is taken from the file.
    if (size > MaxFileBytes) return failure("file too large");
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return failure("cannot read the file");
    return read(bytes, std::move(clipName));
}

WavReader::Result WavReader::readFileHeader(const std::filesystem::path& file, std::string clipName) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return failure("cannot read: " + error.message());
    if (size > MaxFileBytes) return failure("file too large");
    std::ifstream in(file, std::ios::binary);
    std::uint8_t riff[12];
    // Also keeps size - 8 below from wrapping.
    if (size < sizeof riff) return failure("too short for a RIFF header");
    if (!readBytes(in, riff, sizeof riff)) return failure("cannot read the file");
    const std::span<const std::uint8_t> head(riff);
    if (fourCC(head, 0) != "RIFF" || fourCC(head, 8) != "WAVE") return failure("not a RIFF/WAVE file");
    const std::uint32_t riffSize = u32(head, 4);
    if (riffSize < 4) return failure("RIFF size too small");
    if (riffSize > size - 8) return failure("RIFF size runs past the end of the file");

    FileChunks chunks;
    // The stream stands at byte 12 after the header read, where collectFileChunks expects it.
    if (auto why = collectFileChunks(in, riffSize - 4, chunks)) return failure(*why);
    if (!chunks.format) return failure("no format chunk");
    if (!chunks.dataOffset) return failure("no data chunk");
    if (auto why = checkFormat(*chunks.format)) return failure(*why);
    if (chunks.dataBytes / 2 > MaxSamples) return failure("too many samples");

    const Format& format = *chunks.format;
    // Whole frames only, as in decode: 10 bytes with a blockAlign of 4 give 2 frames.
    AudioClip::FileSamples samples{file, *chunks.dataOffset, chunks.dataBytes / format.blockAlign,
                                   format.channels};
    return {std::make_shared<const AudioClip>(std::move(clipName), static_cast<int>(format.sampleRate),
                                              std::move(samples)),
            {}};
}

}  // namespace engine
