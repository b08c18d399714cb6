#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace engine {

// The clips and state machines of the game by name, read from the content files or built in code.
class AnimationLibrary {
public:
    // Adds every clip and controller of the file; on an error (returned, with the element and its
    // line) nothing of the file is added.
    std::optional<std::string> loadFile(const std::filesystem::path& file);
    std::optional<std::string> loadText(std::string_view text, std::string sourceName);

    // A name already taken is a fault.
    void addClip(std::shared_ptr<const AnimationClip> clip);
    void addController(std::shared_ptr<const AnimatorController> controller);

    bool hasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    bool hasController(std::string_view name) const { return controllers_.find(name) != controllers_.end(); }
    // The named entry, or a fault naming what is missing.
    std::shared_ptr<const AnimationClip> clip(std::string_view name) const;
    std::shared_ptr<const AnimatorController> controller(std::string_view name) const;

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace engine
