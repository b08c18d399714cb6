/*
 * Fills two name-keyed maps, one of clips and one of controllers, from files, text or code, and
 * hands out shared pointers to their entries. A file is read into memory and passed on as text;
 * the reader parses and checks the whole of it before the first entry is added. Problems in a
 * document come back as a string, while a taken or unknown name in a direct call throws a Fault.
 */
#include "platform/anim/AnimationLibrary.h"

#include <fstream>
#include <iterator>

#include "platform/anim/AnimationXmlReader.h"
#include "platform/scene/Fault.h"

namespace engine {

std::optional<std::string> AnimationLibrary::loadFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return name + ": cannot be opened";
    std::string text;
    char chunk[16384];
    // The last chunk is usually short, which makes read() fail, so gcount() decides whether bytes
    // are still to be appended.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > AnimationXmlReader::MaxDocumentBytes)
            return name + ": larger than " + std::to_string(AnimationXmlReader::MaxDocumentBytes) + " bytes";
    }
    if (in.bad()) return name + ": read failed";
    return loadText(text, name);
}

std::optional<std::string> AnimationLibrary::loadText(std::string_view text, std::string sourceName) {
    AnimationXmlReader reader(*this, std::move(sourceName));
    if (auto error = reader.read(text)) return error;
    // The reader has already refused names taken in this library or used twice in the text, so
    // these calls meet no duplicate halfway through.
    for (const auto& clip : reader.clips()) addClip(clip);
    for (const auto& controller : reader.controllers()) addController(controller);
    return std::nullopt;
}

void AnimationLibrary::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) throw Fault("no clip to add");
    const std::string name = clip->name();
    if (!clips_.emplace(name, std::move(clip)).second)
        throw Fault("animation clip '" + name + "' is defined twice");
}

void AnimationLibrary::addController(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) throw Fault("no controller to add");
    const std::string name = controller->name();
    if (!controllers_.emplace(name, std::move(controller)).second)
        throw Fault("animator controller '" + name + "' is defined twice");
}

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(std::string_view name) const {
    if (const auto it = clips_.find(name); it != clips_.end()) return it->second;
    throw Fault("no animation clip '" + std::string(name) + "'");
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view name) const {
    if (const auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    throw Fault("no animator controller '" + std::string(name) + "'");
}

}  // namespace engine
