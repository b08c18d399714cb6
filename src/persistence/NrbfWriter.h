#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "persistence/NrbfTypes.h"

namespace holdfast {

// Appends the format's building blocks to a byte buffer: record codes, little-endian integers and
// length-prefixed UTF-8 texts. It knows nothing of what the records mean.
class NrbfWriter {
public:
    void record(NrbfRecord type) { byte(static_cast<std::uint8_t>(type)); }
    void binaryType(NrbfBinaryType type) { byte(static_cast<std::uint8_t>(type)); }
    void primitive(NrbfPrimitive type) { byte(static_cast<std::uint8_t>(type)); }
    void byte(std::uint8_t value) { bytes_.push_back(value); }
    void boolean(bool value) { byte(value ? 1 : 0); }
    void int32(std::int32_t value) { littleEndian(static_cast<std::uint32_t>(value), 4); }
    void uint32(std::uint32_t value) { littleEndian(value, 4); }
    void uint64(std::uint64_t value) { littleEndian(value, 8); }
    // The byte length in 7-bit groups, low group first, then the bytes.
    void string(std::string_view text);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    void littleEndian(std::uint64_t value, int width);
    std::vector<std::uint8_t> bytes_;
};

}  // namespace holdfast
