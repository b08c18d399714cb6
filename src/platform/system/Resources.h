#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/SceneObject.h"

namespace engine {

// Assets by path relative to the asset folder: clips by folder, text assets, and the template
// objects content registers under a folder so that game code can load them by type.
class Resources {
public:
    static constexpr std::uintmax_t MaxTextBytes = 16u * 1024 * 1024;

    explicit Resources(std::filesystem::path assetRoot);

    const std::filesystem::path& root() const { return root_; }

    // Every .wav file directly in folder, ordered by file name, each named after its file stem;
    // decoded once and kept. A file that cannot be read is logged and left out.
    std::vector<std::shared_ptr<const AudioClip>> loadAllClips(const std::string& folder);
    // From now on clips read from files keep their samples in the file (see WavReader::readFileHeader):
    // the null backend needs only their lengths, and a mixer reads or streams them itself.
    void keepClipSamplesOnDisk() { samplesOnDisk_ = true; }
    // Adds a clip made in memory to a folder; it comes after the folder's files.
    void addClip(const std::string& folder, std::shared_ptr<const AudioClip> clip);

    // The text asset at path ("Languages/en" is Languages/en.xml, or .txt/.json); none if missing.
    std::optional<std::string> loadText(const std::string& path) const;
    // A text asset made in memory; it takes precedence over a file of the same path.
    void addText(const std::string& path, std::string text);

    // Registers a template object under a folder ("Background/Valley").
    void addTemplate(const std::string& folder, SceneObject& templateObject);
    // The T components of the templates registered under exactly that folder, in registration order.
    template <class T>
    std::vector<T*> loadAll(const std::string& folder) const {
        std::vector<T*> found;
        const auto it = templates_.find(folder);
        if (it == templates_.end()) return found;
        for (const SceneObject* object : it->second)
            if (T* component = object->GetComponent<T>()) found.push_back(component);
        return found;
    }

private:
    struct ClipFolder {
        bool filesRead = false;
        std::vector<std::shared_ptr<const AudioClip>> clips;
    };

    // root/relative, unless the path is absolute or climbs out of the asset folder.
    std::optional<std::filesystem::path> resolve(const std::string& relative) const;
    ClipFolder& clipFolder(const std::string& folder);
    std::vector<std::shared_ptr<const AudioClip>> readClips(const std::string& folder) const;

    std::filesystem::path root_;
    bool samplesOnDisk_ = false;
    std::map<std::string, ClipFolder> clips_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::vector<SceneObject*>> templates_;
};

}  // namespace engine
