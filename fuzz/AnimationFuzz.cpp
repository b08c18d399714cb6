// Feeds arbitrary bytes to the animation document reader: it must answer with an error or with
// clips and state machines that can be looked up by name, and keep nothing of a faulty document.
//   fuzz/run build-fuzz 300 AnimationFuzz

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimationXmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::AnimationLibrary empty;
    engine::AnimationXmlReader reader(empty, "animations.xml");
    if (const auto error = reader.read(text)) {
        if (!reader.clips().empty() || !reader.controllers().empty()) std::abort();
        return 0;
    }
    engine::AnimationLibrary library;
    if (library.loadText(text, "animations.xml")) std::abort();  // the same text, read twice
    for (const auto& clip : reader.clips())
        if (!library.hasClip(clip->name())) std::abort();
    for (const auto& controller : reader.controllers())
        if (!library.hasController(controller->name())) std::abort();
    return 0;
}
