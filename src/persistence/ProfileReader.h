#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "persistence/Profile.h"
#include "persistence/ReadResult.h"

namespace holdfast {

// Reads a Profile from the profile file's bytes, which may come from anywhere: any damage gives a
// failure with a reason, never a crash. Members are found by their stored names, so their order
// does not matter; a member the file does not hold keeps its new-player value; a member stored
// with another type fails the read. A list takes the first `_size` values of its array.
class ProfileReader {
public:
    // Far above any real profile (about 3 KB); a bigger file is not read at all.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    ReadResult<Profile> read(std::span<const std::uint8_t> bytes) const;
};

}  // namespace holdfast
