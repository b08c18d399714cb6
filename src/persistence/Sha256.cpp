/*
 * Feeds bytes into one OpenSSL digest context and turns the result into uppercase hexadecimal
 * text. The context is initialised on construction and again after each finish, so finish covers
 * just the bytes given to update since the one before. hexOf runs that cycle over a stream, and so
 * also counts bytes passed to update before it was called.
 */
#include "persistence/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <vector>

namespace holdfast {

void Sha256::Free::operator()(evp_md_ctx_st* context) const {
    EVP_MD_CTX_free(context);
}

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
    if (!context_) throw std::runtime_error("no digest context");
    restart();
}

Sha256::~Sha256() = default;

void Sha256::restart() {
    if (EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

void Sha256::update(std::span<const std::uint8_t> bytes) {
    EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size());
}

Sha256::Digest Sha256::finish() {
    Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_.get(), digest.data(), &length);
    restart();
    return digest;
}

std::string Sha256::hexOf(std::istream& stream) {
    std::vector<std::uint8_t> chunk(16 * 1024);
    while (stream) {
        stream.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        // The last read usually fills part of the chunk, so gcount gives the number of bytes to
        // hash.
        update(std::span(chunk.data(), static_cast<std::size_t>(stream.gcount())));
    }
    const bool readToEnd = stream.eof() && !stream.bad();
    // Finishing even after a failed read keeps the partial bytes out of the next digest.
    const std::string hex = toHex(finish());
    return readToEnd ? hex : std::string();
}

std::string Sha256::toHex(const Digest& digest) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // High half first: 0xA7 becomes "A7".
        hex.push_back(Digits[byte >> 4]);
        hex.push_back(Digits[byte & 0x0F]);
    }
    return hex;
}

bool Sha256::sameHex(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

}  // namespace holdfast
