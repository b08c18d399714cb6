/*
 * Finds assets below one root folder and keeps those made in memory beside them. Clip requests go
 * through clipFolder, which reads a folder's files on first use and then serves the kept list.
 * Texts are looked up in memory first and otherwise read from disk on each call. Both kinds of
 * file lookup pass through resolve, which turns down paths that are absolute or contain "..".
 */
#include "platform/system/Resources.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/audio/WavReader.h"
#include "platform/system/Log.h"

namespace engine {

namespace {

// Tried in this order: with both en.xml and en.txt present, en.xml wins.
constexpr const char* TextExtensions[] = {".xml", ".txt", ".json"};

bool isWav(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".wav";
}

std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::uintmax_t limit) {
    std::error_code error;
    // Checked before opening, since opening a pipe could block.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > limit) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

}  // namespace

Resources::Resources(std::filesystem::path assetRoot) : root_(std::move(assetRoot)) {}

std::optional<std::filesystem::path> Resources::resolve(const std::string& relative) const {
    const std::filesystem::path path(relative);
    if (path.has_root_path()) return std::nullopt;
    // Compares whole path parts: "a/../b" is refused even though it stays inside the root, while
    // "a..b" passes.
    for (const auto& part : path)
        if (part == "..") return std::nullopt;
    return root_ / path;
}

Resources::ClipFolder& Resources::clipFolder(const std::string& folder) {
    ClipFolder& entry = clips_[folder];
    // Marked before reading, so a missing or empty folder is not searched again. The reference
    // returned stays valid as other folders are added, because map entries do not move.
    if (!entry.filesRead) {
        entry.filesRead = true;
        auto files = readClips(folder);
        entry.clips.insert(entry.clips.begin(), files.begin(), files.end());
    }
    return entry;
}

std::vector<std::shared_ptr<const AudioClip>> Resources::loadAllClips(const std::string& folder) {
    return clipFolder(folder).clips;
}

void Resources::addClip(const std::string& folder, std::shared_ptr<const AudioClip> clip) {
    // Going through clipFolder reads the files first, which puts them ahead of the added clip. A
    // null clip is ignored.
    if (clip) clipFolder(folder).clips.push_back(std::move(clip));
}

std::vector<std::shared_ptr<const AudioClip>> Resources::readClips(const std::string& folder) const {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    const auto directory = resolve(folder);
    std::error_code error;
    if (!directory || !std::filesystem::is_directory(*directory, error)) return clips;

    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(*directory, error), end; !error && it != end;
         it.increment(error)) {
        // Kept apart from error, so that one entry whose type cannot be read does not end the
        // listing.
        std::error_code typeError;
        if (isWav(it->path()) && it->is_regular_file(typeError)) files.push_back(it->path());
    }
    // Directory order is unspecified. Names compare as text, so "10.wav" comes before "2.wav".
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });

    for (const auto& file : files) {
        auto result = samplesOnDisk_ ? WavReader::readFileHeader(file, file.stem().string())
                                     : WavReader::readFile(file, file.stem().string());
        if (result)
            clips.push_back(std::move(result.clip));
        else
            Log::line("resources: skipped " + folder + "/" + file.filename().string() + ": " + result.error);
    }
    return clips;
}

std::optional<std::string> Resources::loadText(const std::string& path) const {
    if (const auto it = texts_.find(path); it != texts_.end()) return it->second;
    const auto base = resolve(path);
    if (!base) return std::nullopt;
    for (const char* extension : TextExtensions) {
        std::filesystem::path file = *base;
        // Appends to the name and replaces nothing: "v1.2" becomes "v1.2.xml". A file that is too
        // big or unreadable lets the next extension have its turn.
        file += extension;
        if (auto text = readSmallFile(file, MaxTextBytes)) return text;
    }
    return std::nullopt;
}

void Resources::addText(const std::string& path, std::string text) {
    texts_[path] = std::move(text);
}

void Resources::addTemplate(const std::string& folder, SceneObject& templateObject) {
    // Only the address is kept, so the object must outlive its use through loadAll. An object
    // registered twice is found twice.
    templates_[folder].push_back(&templateObject);
}

}  // namespace engine
