#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace holdfast {

// A second record of the profile file's digest, in a small file beside it ("gamesave.save.sha256":
// one line of 64 hexadecimal digits). The preference "hash" is the first record; this one survives a
// preferences file that was lost or damaged, so that a whole save is never refused for it. Builds
// that do not know it go on reading the save and "hash" alone.
class DigestSidecar {
public:
    static constexpr const char* Suffix = ".sha256";
    // A digest line with a line ending; anything much longer is not one.
    static constexpr std::size_t MaxFileBytes = 256;

    explicit DigestSidecar(const std::filesystem::path& profileFile);

    // The recorded digest in uppercase; empty when there is none or the file holds no digest.
    std::string read() const;
    // Replaces the record: a temporary file beside it, synced, renamed over it. The rename lasts
    // once the folder is synced, which the caller does with its own rename. False if any step failed.
    bool write(const std::string& digest) const;

    // The digest the file's bytes hold, in uppercase; empty unless they are 64 hexadecimal digits,
    // optionally followed by a line ending or spaces.
    static std::string parse(std::span<const std::uint8_t> bytes);

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace holdfast
