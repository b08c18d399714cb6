/*
 * Keeps a digest as one line of text in a file named after the profile file. Reading gives an
 * empty string both when the file cannot be read and when parse rejects its bytes, so callers see
 * one "no digest" case.
 */
#include "persistence/DigestSidecar.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/StoredFile.h"

namespace holdfast {

namespace {

constexpr std::size_t DigestDigits = 64;

bool isSpace(std::uint8_t byte) {
    return byte == '\n' || byte == '\r' || byte == ' ' || byte == '\t';
}

// Returns 0 for anything but a hexadecimal digit; no digit character has that value.
char upperHexDigit(std::uint8_t byte) {
    if (byte >= '0' && byte <= '9') return static_cast<char>(byte);
    if (byte >= 'A' && byte <= 'F') return static_cast<char>(byte);
    if (byte >= 'a' && byte <= 'f') return static_cast<char>(byte - 'a' + 'A');
    return 0;
}

}  // namespace

DigestSidecar::DigestSidecar(const std::filesystem::path& profileFile)
    : file_(profileFile.string() + Suffix) {}

std::string DigestSidecar::read() const {
    const engine::StoredFile::Contents contents = engine::StoredFile::read(file_, MaxFileBytes);
    return contents ? parse(*contents.bytes) : std::string();
}

bool DigestSidecar::write(const std::string& digest) const {
    const std::filesystem::path temporary = file_.string() + ".tmp";
    // Whatever sits under the temporary name (a pipe would block the open) goes first.
    ::unlink(temporary.c_str());
    // O_EXCL makes the open fail if something took the name again after the unlink.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Synced before the rename, or a crash could leave the final name on incomplete data.
    const bool written = engine::StoredFile::writeAll(fd, digest + "\n") && ::fsync(fd) == 0;
    // Closed on its own line so the descriptor is released even when writing failed.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), file_.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string DigestSidecar::parse(std::span<const std::uint8_t> bytes) {
    std::size_t end = bytes.size();
    while (end > 0 && isSpace(bytes[end - 1])) --end;
    // Only trailing space was trimmed, so 64 digits after a leading space count as 65 and are
    // refused.
    if (end != DigestDigits) return {};
    std::string digest;
    digest.reserve(DigestDigits);
    for (std::size_t i = 0; i < end; ++i) {
        const char digit = upperHexDigit(bytes[i]);
        if (digit == 0) return {};
        digest.push_back(digit);
    }
    return digest;
}

}  // namespace holdfast
