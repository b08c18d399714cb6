/*
 * Turns RGB frames into an animated GIF that stays in memory until it is written out. Adding a
 * frame maps its pixels to palette indices and packs those with LZW at once, so a frame is kept
 * only in compressed form. Writing then lays out header, palette, loop block and the frames in the
 * order they were added. The index formula and the palette loop must use the same order of red,
 * green and blue, or pixels would take the wrong colours. Writing changes no state, so it can be
 * repeated after more frames are added.
 */
#include "GifWriter.h"

#include <algorithm>
#include <fstream>
#include <unordered_map>

namespace animate {

namespace {

// The product, 240, must not pass 256, because a pixel's index is one byte and the palette has 256
// entries.
constexpr int Reds = 6, Greens = 8, Blues = 5;
constexpr int MinCodeSize = 8;  // 256 palette entries
constexpr int ClearCode = 1 << MinCodeSize;
constexpr int EndCode = ClearCode + 1;
constexpr int MaxCode = 4095;

// A 4 × 4 ordered-dither threshold, -0.5 .. 0.5 of one palette step.
constexpr float Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Rounds to the nearest level after shifting by the threshold. With 6 levels a value of 128 scales
// to 2.51: it becomes level 3 at threshold 0 but level 2 at -0.5, so neighbouring pixels with
// different thresholds mix into a shade between the two.
int level(std::uint8_t value, int levels, float threshold) {
    const float scaled = value / 255.0f * static_cast<float>(levels - 1) + threshold;
    return std::clamp(static_cast<int>(scaled + 0.5f), 0, levels - 1);
}

// Low byte first, the order GIF uses for its 16-bit fields; higher bits are dropped.
void put16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Joins codes of varying width into bytes, lowest bits first. Fewer than 8 bits are left over
// after each put, so adding a code of up to 12 bits stays well inside the 32-bit buffer.
class BitPacker {
public:
    void put(int code, int bits) {
        buffer_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    // Pads the last partial byte with zero bits; without this call the final bits of the stream
    // would be lost.
    void flush() {
        if (count_ > 0) bytes.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
        buffer_ = 0;
        count_ = 0;
    }
    std::vector<std::uint8_t> bytes;

private:
    std::uint32_t buffer_ = 0;
    int count_ = 0;
};

}  // namespace

GifWriter::GifWriter(int width, int height, int delayHundredths, bool dither)
    : width_(width), height_(height), delay_(delayHundredths), dither_(dither) {}

void GifWriter::add(const std::vector<std::uint8_t>& rgb) {
    frames_.push_back(compress(indices(rgb)));
}

std::vector<std::uint8_t> GifWriter::indices(const std::vector<std::uint8_t>& rgb) const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            const float threshold = dither_ ? Bayer[y % 4][x % 4] / 16.0f - 0.5f : 0.0f;
            const int r = level(rgb[i * 3], Reds, threshold);
            const int g = level(rgb[i * 3 + 1], Greens, threshold);
            const int b = level(rgb[i * 3 + 2], Blues, threshold);
            // Numbers the colours 0 to 239: the brightest levels 5, 7 and 4 give (5 * 8 + 7) * 5 +
            // 4 = 239.
            out[i] = static_cast<std::uint8_t>((r * Greens + g) * Blues + b);
        }
    return out;
}

// LZW as GIF wants it: variable code width from 9 bits, a clear code whenever the table fills.
std::vector<std::uint8_t> GifWriter::compress(const std::vector<std::uint8_t>& indices) {
    BitPacker bits;
    int width = MinCodeSize + 1;
    int next = EndCode + 1;
    std::unordered_map<std::uint32_t, int> table;
    bits.put(ClearCode, width);
    // No run is open yet; real prefixes are codes from 0 up, so -1 cannot clash with one.
    int prefix = -1;
    for (const std::uint8_t index : indices) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        // The index fills the low 8 bits and the prefix code those above, so two different pairs
        // never share a key.
        const std::uint32_t key = static_cast<std::uint32_t>(prefix) << 8 | index;
        if (const auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        bits.put(prefix, width);
        if (next <= MaxCode) {
            table.emplace(key, next);
            // The width grows when the code just stored no longer fits: storing 512 at 9 bits
            // moves to 10. It stops at 12, which is enough for 4095.
            if (next == (1 << width) && width < 12) ++width;
            ++next;
        } else {
            // The clear code still goes out at the old width; only the codes after it use 9 bits
            // again.
            bits.put(ClearCode, width);
            table.clear();
            width = MinCodeSize + 1;
            next = EndCode + 1;
        }
        prefix = index;
    }
    if (prefix >= 0) bits.put(prefix, width);
    bits.put(EndCode, width);
    bits.flush();
    return bits.bytes;
}

std::optional<std::string> GifWriter::write(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    put16(out, width_);
    put16(out, height_);
    out.insert(out.end(), {0xF7, 0, 0});  // a global palette of 256 entries
    for (int i = 0; i < 256; ++i) {
        const int r = i / (Greens * Blues), g = (i / Blues) % Greens, b = i % Blues;
        // Entries 240 to 255 have no colour of their own and only fill the palette up to 256.
        if (r >= Reds) {
            out.insert(out.end(), {0, 0, 0});
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(r * 255 / (Reds - 1)));
        out.push_back(static_cast<std::uint8_t>(g * 255 / (Greens - 1)));
        out.push_back(static_cast<std::uint8_t>(b * 255 / (Blues - 1)));
    }
    // Loop for ever.
    out.insert(out.end(),
               {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    for (const auto& data : frames_) {
        out.insert(out.end(), {0x21, 0xF9, 4, 0x04});
        put16(out, delay_);
        out.insert(out.end(), {0, 0});
        out.push_back(0x2C);
        put16(out, 0);
        put16(out, 0);
        put16(out, width_);
        put16(out, height_);
        out.push_back(0);
        out.push_back(MinCodeSize);
        // GIF carries image data in blocks of at most 255 bytes, each led by its length: 600 bytes
        // become 255, 255 and 90. The zero length after the loop ends the data.
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, data.size() - at);
            out.push_back(static_cast<std::uint8_t>(length));
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!stream) return "cannot write '" + file.string() + "'";
    return std::nullopt;
}

}  // namespace animate
