// Feeds arbitrary bytes to the language table reader: it must never crash, and what it keeps
// must be safe to show and to write into a snapshot (valid UTF-8, no unread line-break escapes).
//   cmake --build build-fuzz --target LanguageTableFuzz
//   build-fuzz/fuzz/LanguageTableFuzz <corpus folder> assets/Languages -max_total_time=180
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "localisation/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const holdfast::LanguageTable::Reading reading = holdfast::LanguageTable::read(document);
    for (const auto& [id, text] : reading.entries) {
        (void)id;
        if (holdfast::LanguageTable::validUtf8(text) != text) std::abort();
    }
    if (holdfast::LanguageTable::validUtf8(reading.problem) != reading.problem) std::abort();
    return 0;
}
