#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace pugi {
class xml_node;
}

namespace engine {

class AnimationLibrary;

// Reads one animation document (<animations> with <clip> and <controller> elements). The document is
// untrusted: every mistake comes back as one error naming the source, line, column and element.
class AnimationXmlReader {
public:
    static constexpr std::size_t MaxDocumentBytes = 8u << 20;

    // Clip names already in `existing` are taken; states may play them.
    AnimationXmlReader(const AnimationLibrary& existing, std::string sourceName);

    // Reads the whole document; on an error the returned text says what and where, and nothing read is kept.
    std::optional<std::string> read(std::string_view text);

    const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }
    const std::vector<std::shared_ptr<const AnimatorController>>& controllers() const { return controllers_; }

private:
    struct Located;  // an error at a byte offset of the document

    void readDocument(const pugi::xml_node& root);
    void readClip(const pugi::xml_node& node);
    void readCurve(const pugi::xml_node& node, AnimationClip& clip);
    void readEvent(const pugi::xml_node& node, AnimationClip& clip);
    void readController(const pugi::xml_node& node);
    void readParameter(const pugi::xml_node& node, AnimatorController& controller);
    void readState(const pugi::xml_node& node, AnimatorController& controller);
    void readTransition(const pugi::xml_node& node, AnimatorController& controller);
    Argument readArgument(const pugi::xml_node& node);
    std::shared_ptr<const AnimationClip> findClip(std::string_view name) const;

    // Attribute access; each fails with the element and attribute named.
    void allowOnly(const pugi::xml_node& node, std::initializer_list<std::string_view> names);
    void expectNoChildren(const pugi::xml_node& node);
    std::string text(const pugi::xml_node& node, const char* name);
    std::optional<std::string> optionalText(const pugi::xml_node& node, const char* name);
    float number(const pugi::xml_node& node, const char* name);
    std::optional<float> optionalNumber(const pugi::xml_node& node, const char* name);
    std::optional<bool> optionalFlag(const pugi::xml_node& node, const char* name);
    int integer(const pugi::xml_node& node, const char* name);
    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& message) const;
    template <class Fn>
    void guard(const pugi::xml_node& node, Fn&& build);
    std::string location(std::ptrdiff_t offset) const;

    const AnimationLibrary& existing_;
    std::string sourceName_;
    std::string_view text_;
    std::string owner_;  // "clip 'Fade'" while reading inside one
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> documentClips_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace engine
