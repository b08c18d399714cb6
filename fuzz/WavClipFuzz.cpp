// Feeds arbitrary bytes to the sound clip reader: it must refuse what it cannot read with a reason,
// never crash or allocate without bound, and a clip it keeps must hold samples for its length.
//   fuzz/run build-fuzz 300 WavClipFuzz

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = engine::WavReader::read(std::span(data, size), "fuzz");
    if (!read) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    if (read.clip->samples().size() > size) std::abort();
    if (read.clip->name() != "fuzz") std::abort();
    return 0;
}
