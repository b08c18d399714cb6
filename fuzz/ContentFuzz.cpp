// Feeds arbitrary bytes to the readers of the game's content documents. The first byte picks the
// document the rest replaces (playfield, display, a world, the animations); the others are the
// shipped ones. Reading must succeed or fail with a content error that names the file, nothing else.
//   fuzz/run build-fuzz 300 ContentFuzz

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ContentDocuments.h"
#include "content/ContentData.h"
#include "content/ContentXml.h"
#include "platform/system/Resources.h"

namespace {

// The shipped documents, read from the source tree once.
const std::array<std::string, holdfast::ContentDocuments::Count>& shipped() {
    static const auto texts = [] {
        const engine::Resources assets{HOLDFAST_SOURCE_ASSETS};
        std::array<std::string, holdfast::ContentDocuments::Count> read;
        for (std::size_t i = 0; i < read.size(); ++i) {
            const auto text = assets.loadText(holdfast::ContentDocuments::path(i));
            if (!text) std::abort();
            read[i] = *text;
        }
        return read;
    }();
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t replaced = data[0] % holdfast::ContentDocuments::Count;
    engine::Resources resources{std::filesystem::path()};  // every document is given in memory
    for (std::size_t i = 0; i < holdfast::ContentDocuments::Count; ++i)
        resources.addText(
            holdfast::ContentDocuments::path(i),
            i == replaced ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : shipped()[i]);
    try {
        (void)holdfast::ContentData::load(resources);
    } catch (const holdfast::ContentError& error) {
        if (std::string(error.what()).find(".xml") == std::string::npos) std::abort();
    }
    return 0;
}
