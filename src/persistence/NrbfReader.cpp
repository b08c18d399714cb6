/*
 * Integers and length prefixes go through littleEndian(), raw bytes through take(); both ask has()
 * before moving the offset, so a read that comes up short consumes nothing.
 */
#include "persistence/NrbfReader.h"

namespace holdfast {

bool NrbfReader::has(std::size_t count) {
    if (failed()) return false;
    if (count <= remaining()) return true;
    fail("truncated: " + std::to_string(count) + " bytes needed, " + std::to_string(remaining()) + " left");
    return false;
}

std::uint8_t NrbfReader::byte() {
    return static_cast<std::uint8_t>(littleEndian(1));
}

std::uint64_t NrbfReader::littleEndian(std::size_t width) {
    if (width == 0 || width > 8 || !has(width)) return 0;
    std::uint64_t value = 0;
    // The bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234. Widening to 64 bits before the shift keeps
    // shifts of up to 56 defined.
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{bytes_[offset_ + i]} << (8 * i);
    offset_ += width;
    return value;
}

std::string NrbfReader::string(std::size_t maxLength) {
    // At most five 7-bit groups; the length must fit a signed 32-bit count.
    std::uint64_t length = 0;
    for (int group = 0;; ++group) {
        const std::uint8_t next = byte();
        if (failed()) return {};
        // Low group first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        length |= std::uint64_t{next & 0x7Fu} << (7 * group);
        if ((next & 0x80) == 0) break;
        if (group == 4) {
            fail("text length runs past five bytes");
            return {};
        }
    }
    // Five groups can carry 35 bits, more than the count may hold, so the range is checked before
    // take() sees the length.
    if (length > 0x7FFF'FFFF || length > maxLength) {
        fail("text of " + std::to_string(length) + " bytes is longer than allowed");
        return {};
    }
    const auto text = take(static_cast<std::size_t>(length));
    return {text.begin(), text.end()};
}

std::span<const std::uint8_t> NrbfReader::take(std::size_t count) {
    if (!has(count)) return {};
    const auto taken = bytes_.subspan(offset_, count);
    offset_ += count;
    return taken;
}

void NrbfReader::fail(const std::string& reason) {
    if (!failed()) error_ = reason + " (at byte " + std::to_string(offset_) + ")";
}

}  // namespace holdfast
