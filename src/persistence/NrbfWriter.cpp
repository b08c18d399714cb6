/*
 * Encodes text lengths and integers low end first, the order in which NrbfReader reads them back.
 */
#include "persistence/NrbfWriter.h"

namespace holdfast {

void NrbfWriter::string(std::string_view text) {
    std::size_t length = text.size();
    // The body runs at least once, so an empty text still gets a zero length byte.
    do {
        std::uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0) group |= 0x80;
        byte(group);
    } while (length != 0);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void NrbfWriter::littleEndian(std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace holdfast
