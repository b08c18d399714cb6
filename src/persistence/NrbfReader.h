#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace holdfast {

// A cursor over untrusted bytes. Every read is checked against what remains; the first failure is
// kept with its offset, and every later read returns zero without moving, so a caller may read a
// whole record and check failed() once.
class NrbfReader {
public:
    explicit NrbfReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t byte();
    std::int32_t int32() { return static_cast<std::int32_t>(littleEndian(4)); }
    std::uint64_t littleEndian(std::size_t width);  // width 1 to 8
    // A length-prefixed text of at most maxLength bytes.
    std::string string(std::size_t maxLength);
    // The next `count` bytes, or an empty span after a failure.
    std::span<const std::uint8_t> take(std::size_t count);

    std::size_t remaining() const { return bytes_.size() - offset_; }
    std::size_t offset() const { return offset_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Records the first failure, with the offset where it was found.
    void fail(const std::string& reason);

private:
    bool has(std::size_t count);
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::string error_;
};

}  // namespace holdfast
