#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace holdfast {

// A SHA-256 digest in progress, through the crypto library. Reusable: finishing starts it afresh.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(std::span<const std::uint8_t> bytes);
    Digest finish();
    // Reads the stream to its end and returns the digest as 64 uppercase hexadecimal digits;
    // empty if the stream could not be read.
    std::string hexOf(std::istream& stream);

    // Two digits per byte, most significant first, independent of the user's locale.
    static std::string toHex(const Digest& digest);
    // Digests in text are the same whatever the letter case of their digits.
    static bool sameHex(std::string_view a, std::string_view b);

private:
    void restart();
    struct Free {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> context_;
};

}  // namespace holdfast
