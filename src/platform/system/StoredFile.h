#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads a file that anyone may have put in the data folder: only a regular file is read, and only up
// to a bound, so that a pipe, a device or a link to one never blocks or floods the game.
class StoredFile {
public:
    struct Contents {
        std::optional<std::vector<std::uint8_t>> bytes;
        bool missing = false;  // nothing under that name: not a fault, a first launch
        std::string error;     // why it could not be read; empty when it was
        explicit operator bool() const { return bytes.has_value(); }
    };

    // The whole file, if it is a regular file of at most maxBytes bytes.
    static Contents read(const std::filesystem::path& file, std::size_t maxBytes);

    // Writes every byte to an open descriptor, going on after interruptions and short writes.
    static bool writeAll(int fd, std::span<const std::uint8_t> bytes);
    static bool writeAll(int fd, std::string_view text) {
        return writeAll(fd, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
};

}  // namespace engine
