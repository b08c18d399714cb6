// Feeds arbitrary bytes to the profile reader and to the digest record beside the file: each must
// fail cleanly on anything it cannot read, never crash, hang or allocate without bound.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "persistence/DigestSidecar.h"
#include "persistence/ProfileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = holdfast::ProfileReader().read(std::span(data, size));
    if (read) {
        // Lists never hold more than the stream carried.
        if (read->BestScore().size() > size || read->hasTheme().size() > size) __builtin_trap();
        holdfast::Profile live;
        live.UpdateProfile(*read);
        (void)live.GetBoosterUsed();
        (void)live.bringIntoRange(4);
    }
    // A digest record is 64 digits or nothing.
    const std::string digest = holdfast::DigestSidecar::parse(std::span(data, size));
    if (!digest.empty() && digest.size() != 64) __builtin_trap();
    return 0;
}
