/*
 * Parses an animation document with pugixml and builds clips and controllers from it, checking
 * elements and attributes on the way. read() drives it: readDocument() takes the clips, then the
 * controllers, and the per-element methods fetch attributes through the typed helpers and feed the
 * builders inside guard(). A mistake is thrown as a Located with a byte offset and caught in
 * read(), which turns it into a text with line and column and drops what was gathered. text_ and
 * owner_ hold the current input and the enclosing element for those messages.
 */
#include "platform/anim/AnimationXmlReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "platform/anim/AnimationLibrary.h"
#include "platform/scene/Fault.h"

namespace engine {

// Thrown by fail() and, for a wrong root, by read() itself. It is not a std::exception and guard()
// catches only Fault, so it travels up to read() unchanged.
struct AnimationXmlReader::Located {
    std::ptrdiff_t offset;
    std::string message;
};

namespace {

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

template <class T>
std::optional<T> parseNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "1.5s" stops at the s and is refused, as is "1.5"
    // read as an int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // std::from_chars accepts "inf" and "nan" as floating-point text, so they are turned away
        // here.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

std::optional<bool> parseFlag(std::string_view text) {
    text = trimmed(text);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

// Only a reference to the library is kept, so it must outlive the reader.
AnimationXmlReader::AnimationXmlReader(const AnimationLibrary& existing, std::string sourceName)
    : existing_(existing), sourceName_(std::move(sourceName)) {}

std::optional<std::string> AnimationXmlReader::read(std::string_view text) {
    // Only a view is kept for location(), so the caller's text must stay alive until read()
    // returns. The results are emptied too, so a reader can be used again.
    text_ = text;
    owner_.clear();
    documentClips_.clear();
    clips_.clear();
    controllers_.clear();
    if (text.size() > MaxDocumentBytes)
        return sourceName_ + ": larger than " + std::to_string(MaxDocumentBytes) + " bytes";
    pugi::xml_document document;
    // Naming the encoding stops pugixml from guessing one and converting, so its offsets count
    // bytes of text_. parse_default drops comments and whitespace between elements, so a
    // non-element child found later is real text.
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) return location(parsed.offset) + "malformed XML: " + parsed.description();
    try {
        const pugi::xml_node root = document.document_element();
        if (!root || std::string_view(root.name()) != "animations")
            throw Located{root ? root.offset_debug() : 0, "the document's root element must be <animations>"};
        readDocument(root);
    } catch (const Located& error) {
        clips_.clear();
        controllers_.clear();
        return location(error.offset) + error.message;
    } catch (const std::exception& error) {
        // Every mistake should be located above; this keeps a missed one an error rather than a crash.
        clips_.clear();
        controllers_.clear();
        return sourceName_ + ": " + error.what();
    }
    return std::nullopt;
}

void AnimationXmlReader::readDocument(const pugi::xml_node& root) {
    allowOnly(root, {});
    // The loops below pick children by name and would pass over a misspelt element without a word,
    // so every child is checked first.
    for (const pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) fail(child, "unexpected text in <animations>");
        const std::string_view name = child.name();
        if (name != "clip" && name != "controller") fail(child, "unknown element in <animations>");
    }
    // Clips first, so that a controller may play a clip written after it.
    for (const pugi::xml_node clip : root.children("clip")) readClip(clip);
    for (const pugi::xml_node controller : root.children("controller")) readController(controller);
}

void AnimationXmlReader::readClip(const pugi::xml_node& node) {
    // An error in the new clip's own attributes must not be blamed on the clip before it; the new
    // owner is set once its name is known.
    owner_.clear();
    allowOnly(node, {"name", "length", "loop"});
    const std::string name = text(node, "name");
    if (findClip(name)) fail(node, "a clip named " + inQuotes(name) + " already exists");
    const float length = number(node, "length");
    const bool loop = optionalFlag(node, "loop").value_or(false);
    std::shared_ptr<AnimationClip> clip;
    guard(node, [&] { clip = std::make_shared<AnimationClip>(name, length, loop); });
    owner_ = "clip " + inQuotes(name);
    for (const pugi::xml_node child : node.children()) {
        const std::string_view kind = child.name();
        if (child.type() == pugi::node_element && kind == "curve") {
            readCurve(child, *clip);
        } else if (child.type() == pugi::node_element && kind == "event") {
            readEvent(child, *clip);
        } else {
            fail(child, "unknown element or text");
        }
    }
    // Registered only when complete. The map lets states find the clip by name, and clips_ keeps
    // document order for the library. The map copies the pointer, so the move has to come second.
    documentClips_.emplace(name, clip);
    clips_.push_back(std::move(clip));
}

void AnimationXmlReader::readCurve(const pugi::xml_node& node, AnimationClip& clip) {
    allowOnly(node, {"path", "property", "mode"});
    const std::string path = optionalText(node, "path").value_or("");
    const std::string property = text(node, "property");
    std::optional<AnimationCurve::Mode> mode;
    if (const auto modeName = optionalText(node, "mode")) {
        if (*modeName == "linear") {
            mode = AnimationCurve::Mode::Linear;
        } else if (*modeName == "step") {
            mode = AnimationCurve::Mode::Step;
        } else {
            fail(node, "attribute 'mode' must be linear or step, not " + inQuotes(*modeName));
        }
    }
    std::optional<AnimationCurve> curve;
    guard(node, [&] { curve.emplace(path, property, mode); });
    for (const pugi::xml_node key : node.children()) {
        if (key.type() != pugi::node_element || std::string_view(key.name()) != "key")
            fail(key, "unknown element or text in <curve>");
        allowOnly(key, {"t", "v"});
        expectNoChildren(key);
        const float time = number(key, "t");
        const float value = number(key, "v");
        guard(key, [&] { curve->addKey(time, value); });
    }
    // Added last because addCurve() demands a curve that already has its keys; its Fault is
    // reported at the curve, not at a key.
    guard(node, [&] { clip.addCurve(std::move(*curve)); });
}

void AnimationXmlReader::readEvent(const pugi::xml_node& node, AnimationClip& clip) {
    allowOnly(node, {"t", "op", "arg", "argType"});
    expectNoChildren(node);
    const float time = number(node, "t");
    const std::string operation = text(node, "op");
    Argument argument = readArgument(node);
    guard(node, [&] { clip.addEvent(time, operation, std::move(argument)); });
}

// The type is declared rather than guessed from the text, so "1" can be a bool, an int, a float or
// a string. Each typed branch returns that C++ type, and the Argument is built from it.
Argument AnimationXmlReader::readArgument(const pugi::xml_node& node) {
    const auto type = optionalText(node, "argType");
    // empty() on an attribute means it is absent, so arg="" still counts as given and, with
    // argType "string", passes an empty string.
    const bool hasArgument = !node.attribute("arg").empty();
    if (!type || *type == "none") {
        if (hasArgument) fail(node, "attribute 'arg' needs an 'argType' (bool, int, float or string)");
        return {};
    }
    if (*type == "bool") {
        const auto value = optionalFlag(node, "arg");
        if (!value) fail(node, "missing attribute 'arg'");
        return *value;
    }
    if (*type == "int") return integer(node, "arg");
    if (*type == "float") return number(node, "arg");
    if (*type == "string") return text(node, "arg");
    fail(node, "attribute 'argType' must be none, bool, int, float or string, not " + inQuotes(*type));
}

void AnimationXmlReader::readController(const pugi::xml_node& node) {
    owner_.clear();
    allowOnly(node, {"name", "default"});
    const std::string name = text(node, "name");
    const bool taken = existing_.hasController(name) ||
                       std::any_of(controllers_.begin(), controllers_.end(),
                                   [&](const auto& controller) { return controller->name() == name; });
    if (taken) fail(node, "a controller named " + inQuotes(name) + " already exists");
    const std::string defaultState = text(node, "default");
    std::shared_ptr<AnimatorController> controller;
    guard(node, [&] { controller = std::make_shared<AnimatorController>(name); });
    owner_ = "controller " + inQuotes(name);
    for (const pugi::xml_node child : node.children()) {
        const std::string_view kind = child.name();
        const bool known = kind == "parameter" || kind == "state" || kind == "transition";
        if (child.type() != pugi::node_element || !known) fail(child, "unknown element or text");
    }
    // Parameters and states first, so that transitions may name any of them.
    for (const pugi::xml_node parameter : node.children("parameter")) readParameter(parameter, *controller);
    for (const pugi::xml_node state : node.children("state")) readState(state, *controller);
    guard(node, [&] { controller->setDefaultState(defaultState); });
    for (const pugi::xml_node transition : node.children("transition"))
        readTransition(transition, *controller);
    controllers_.push_back(std::move(controller));
}

void AnimationXmlReader::readParameter(const pugi::xml_node& node, AnimatorController& controller) {
    allowOnly(node, {"name", "type", "default"});
    expectNoChildren(node);
    const std::string name = text(node, "name");
    const std::string type = text(node, "type");
    const auto defaultValue = optionalFlag(node, "default");
    if (type == "trigger") {
        if (defaultValue) fail(node, "a trigger has no default; it starts unset");
        guard(node, [&] { controller.addTrigger(name); });
    } else if (type == "bool") {
        guard(node, [&] { controller.addBool(name, defaultValue.value_or(false)); });
    } else {
        fail(node, "attribute 'type' must be trigger or bool, not " + inQuotes(type));
    }
}

void AnimationXmlReader::readState(const pugi::xml_node& node, AnimatorController& controller) {
    allowOnly(node, {"name", "clip", "speed"});
    expectNoChildren(node);
    const std::string name = text(node, "name");
    // Stays null when no clip is named; the animator then only counts time in this state and
    // writes nothing.
    std::shared_ptr<const AnimationClip> clip;
    if (const auto clipName = optionalText(node, "clip")) {
        clip = findClip(*clipName);
        if (!clip) fail(node, "state " + inQuotes(name) + " plays unknown clip " + inQuotes(*clipName));
    }
    // An absent speed means 1, but a malformed one has already failed in optionalNumber() and
    // cannot slip through as the default.
    const float speed = optionalNumber(node, "speed").value_or(1.0f);
    guard(node, [&] { controller.addState(name, std::move(clip), speed); });
}

// Collects the conditions as pairs of parameter name and wanted value, then hands them over in one
// call, so the controller never holds a half-read transition.
void AnimationXmlReader::readTransition(const pugi::xml_node& node, AnimatorController& controller) {
    allowOnly(node, {"from", "to", "exitTime"});
    const std::string from = text(node, "from");
    const std::string to = text(node, "to");
    const std::optional<float> exitTime = optionalNumber(node, "exitTime");
    std::vector<AnimatorController::Requirement> requirements;
    for (const pugi::xml_node condition : node.children()) {
        if (condition.type() != pugi::node_element || std::string_view(condition.name()) != "condition")
            fail(condition, "unknown element or text in <transition>");
        allowOnly(condition, {"param", "value"});
        expectNoChildren(condition);
        const std::string parameter = text(condition, "param");
        const auto index = controller.findParameter(parameter);
        if (!index) fail(condition, "unknown parameter " + inQuotes(parameter));
        const auto value = optionalFlag(condition, "value");
        const bool isBool = controller.parameters()[*index].type == AnimatorController::ParameterType::Bool;
        if (isBool && !value) fail(condition, "missing attribute 'value' for bool " + inQuotes(parameter));
        // A trigger may leave 'value' out and is then required to be set; a bool without one has
        // failed above.
        requirements.push_back({parameter, value.value_or(true)});
    }
    guard(node, [&] { controller.addTransition(from, to, requirements, exitTime); });
}

// This document's clips come first, then the library's. AnimationLibrary::clip() throws on an
// unknown name, so hasClip() is asked before it and a miss gives null.
std::shared_ptr<const AnimationClip> AnimationXmlReader::findClip(std::string_view name) const {
    if (const auto it = documentClips_.find(name); it != documentClips_.end()) return it->second;
    return existing_.hasClip(name) ? existing_.clip(name) : nullptr;
}

// Without this check a misspelt optional attribute would go unnoticed: a state with "sped" instead
// of "speed" would simply play at 1.
void AnimationXmlReader::allowOnly(const pugi::xml_node& node,
                                   std::initializer_list<std::string_view> names) {
    for (const pugi::xml_attribute attribute : node.attributes())
        if (std::find(names.begin(), names.end(), std::string_view(attribute.name())) == names.end())
            fail(node, "unknown attribute " + inQuotes(attribute.name()));
}

void AnimationXmlReader::expectNoChildren(const pugi::xml_node& node) {
    if (node.first_child())
        fail(node.first_child(), "unexpected element or text inside <" + std::string(node.name()) + ">");
}

std::string AnimationXmlReader::text(const pugi::xml_node& node, const char* name) {
    if (auto value = optionalText(node, name)) return *value;
    fail(node, "missing attribute " + inQuotes(name));
}

std::optional<std::string> AnimationXmlReader::optionalText(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (attribute.empty()) return std::nullopt;
    return std::string(attribute.value());
}

float AnimationXmlReader::number(const pugi::xml_node& node, const char* name) {
    if (const auto value = optionalNumber(node, name)) return *value;
    fail(node, "missing attribute " + inQuotes(name));
}

// There are three outcomes: absent gives nullopt, readable gives the number, and anything else
// fails. Callers can therefore use value_or() for a default without hiding a typo.
std::optional<float> AnimationXmlReader::optionalNumber(const pugi::xml_node& node, const char* name) {
    const auto raw = optionalText(node, name);
    if (!raw) return std::nullopt;
    const auto value = parseNumber<float>(*raw);
    if (!value) fail(node, "attribute " + inQuotes(name) + " is not a finite number: " + inQuotes(*raw));
    return value;
}

std::optional<bool> AnimationXmlReader::optionalFlag(const pugi::xml_node& node, const char* name) {
    const auto raw = optionalText(node, name);
    if (!raw) return std::nullopt;
    const auto value = parseFlag(*raw);
    if (!value) fail(node, "attribute " + inQuotes(name) + " must be true or false, not " + inQuotes(*raw));
    return value;
}

// Apart from outer spaces, the text must be digits with an optional sign and must fit an int:
// "2.0" is refused, and so is "3000000000" with a 32-bit int.
int AnimationXmlReader::integer(const pugi::xml_node& node, const char* name) {
    const std::string raw = text(node, name);
    const auto value = parseNumber<int>(raw);
    if (!value) fail(node, "attribute " + inQuotes(name) + " is not a whole number: " + inQuotes(raw));
    return *value;
}

// Builds messages such as "<key> in clip 'Fade': missing attribute 't'"; read() puts source, line
// and column in front. While owner_ is empty the element stands alone.
void AnimationXmlReader::fail(const pugi::xml_node& node, const std::string& message) const {
    std::string element = node.type() == pugi::node_element ? "<" + std::string(node.name()) + ">" : "text";
    if (!owner_.empty()) element += " in " + owner_;
    throw Located{node.offset_debug(), element + ": " + message};
}

// Runs a builder call that may throw a Fault, which knows the problem but not the place, and
// rethrows it located at the node. Other standard exceptions go on to the last handler in read().
template <class Fn>
void AnimationXmlReader::guard(const pugi::xml_node& node, Fn&& build) {
    try {
        build();
    } catch (const Fault& fault) {
        fail(node, fault.what());
    }
}

std::string AnimationXmlReader::location(std::ptrdiff_t offset) const {
    // A negative offset, which pugixml gives when it knows no position, becomes 0, and one past
    // the end is cut to the end, so substr() cannot throw.
    const std::size_t end =
        std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text_.size());
    const std::string_view before = text_.substr(0, end);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = 1 + end - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
    return sourceName_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

}  // namespace engine
