// Feeds arbitrary bytes to the profile reader: it must fail cleanly on anything it cannot read,
// never crash, hang or allocate without bound.

#include <cstddef>
#include <cstdint>
#include <span>

#include "persistence/ProfileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = holdfast::ProfileReader().read(std::span(data, size));
    if (read) {
        // Lists never hold more than the stream carried.
        if (read->BestScore().size() > size || read->hasTheme().size() > size) __builtin_trap();
        holdfast::Profile live;
        live.UpdateProfile(*read);
        (void)live.GetBoosterUsed();
    }
    return 0;
}
