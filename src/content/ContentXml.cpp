/*
 * Turns the text of one XML document into checked values, and stops with a ContentError at the
 * first thing that does not fit. The constructor parses the text and checks the root element; the
 * readers then work on nodes reached from root(), children() and child(). Single values pass from
 * optionalText() through text() to a parser, and then to a range, count or form check. Failed
 * checks in the readers end in fail(), which asks location() to turn a node's byte offset into
 * line and column. That is why the source text is kept for as long as the parsed document.
 */
#include "content/ContentXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "platform/ui/ColorCode.h"

namespace holdfast {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The words are views into the given text, so it must outlive them; callers keep the raw string in
// a local variable. Runs of blanks count as one separator, and blank text gives an empty list.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isBlank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at])) ++at;
        // After trailing blanks nothing is left to read and at equals start; without this test the
        // list would end in an empty word.
        if (at > start) found.push_back(text.substr(start, at - start));
    }
    return found;
}

// The whole word must be a number: for "1.5x" from_chars stops at the x, end falls short of the
// word's end and the result is empty. from_chars ignores the locale but takes no leading plus
// sign, so that is removed first. It also reads "inf" and "nan", which the isfinite test turns
// away.
std::optional<float> parseFinite(std::string_view word) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "r g b a": four channels, each from 0 to 1; written as numbers, a colour keeps its exact value.
std::optional<glm::vec4> parseChannels(std::string_view text) {
    const std::vector<std::string_view> words = splitWords(text);
    if (words.size() != 4) return std::nullopt;
    glm::vec4 colour(0.0f);
    for (int channel = 0; channel < 4; ++channel) {
        const std::optional<float> value = parseFinite(words[static_cast<std::size_t>(channel)]);
        if (!value || *value < 0.0f || *value > 1.0f) return std::nullopt;
        colour[channel] = *value;
    }
    return colour;
}

std::string singleQuoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// std::to_string writes six decimals, so the zeros and then a bare point are cut: 0.5 goes from
// "0.500000" to "0.5", and 100 from "100.000000" by way of "100." to "100". The point stops the
// loop before it reaches the zeros of the whole part.
std::string describeRange(float min, float max) {
    auto shown = [](float v) {
        std::string text = std::to_string(v);
        while (text.size() > 1 && text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text;
    };
    return shown(min) + " .. " + shown(max);
}

}  // namespace

ContentXml::ContentXml(std::string text, std::string source, std::string_view root)
    : text_(std::move(text)), source_(std::move(source)), document_(std::make_unique<pugi::xml_document>()) {
    // Checked before parsing, so an oversized text costs no parse. The messages use the member
    // source_, because the parameter has been moved from.
    if (text_.size() > MaxDocumentBytes)
        throw ContentError(source_ + ": larger than " + std::to_string(MaxDocumentBytes) + " bytes");
    // load_buffer parses its own copy and leaves text_ as it was, which location() relies on to
    // count lines. Naming the encoding switches off pugixml's detection.
    const pugi::xml_parse_result parsed =
        document_->load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) throw ContentError(location(parsed.offset) + "malformed XML: " + parsed.description());
    const pugi::xml_node element = document_->document_element();
    if (!element || std::string_view(element.name()) != root)
        throw ContentError(location(element ? element.offset_debug() : 0) + "the root element must be <" +
                           std::string(root) + ">");
}

// Defaulted here because the header only declares pugi::xml_document, and unique_ptr needs the
// full type to destroy it. A move hands over the pointer and the document stays where it is on the
// heap, so nodes already given out remain valid.
ContentXml::ContentXml(ContentXml&&) noexcept = default;
ContentXml::~ContentXml() = default;

pugi::xml_node ContentXml::root() const {
    return document_->document_element();
}

void ContentXml::allowOnly(const pugi::xml_node& node, std::initializer_list<std::string_view> names) const {
    for (const pugi::xml_attribute attribute : node.attributes())
        if (std::find(names.begin(), names.end(), std::string_view(attribute.name())) == names.end())
            fail(node, "unknown attribute " + singleQuoted(attribute.name()));
}

// Children come back in document order, and an empty list is accepted, so a caller that needs at
// least one must check. Blank text between elements is no obstacle, since parse_default drops it.
std::vector<pugi::xml_node> ContentXml::children(const pugi::xml_node& node,
                                                 std::initializer_list<std::string_view> names,
                                                 std::size_t maxCount) const {
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_comment || child.type() == pugi::node_declaration) continue;
        if (child.type() != pugi::node_element)
            fail(child, "unexpected text inside <" + std::string(node.name()) + ">");
        if (std::find(names.begin(), names.end(), std::string_view(child.name())) == names.end())
            fail(child, "unknown element inside <" + std::string(node.name()) + ">");
        // Tested before adding: with maxCount 2 the third element is the one reported.
        if (found.size() == maxCount)
            fail(child, "more than " + std::to_string(maxCount) + " elements inside <" +
                            std::string(node.name()) + ">");
        found.push_back(child);
    }
    return found;
}

// A duplicate is reported at the second element's own position. Siblings with other names are not
// looked at here; children() does that.
pugi::xml_node ContentXml::child(const pugi::xml_node& node, const char* name) const {
    const pugi::xml_node found = node.child(name);
    if (!found) fail(node, "missing element <" + std::string(name) + ">");
    if (found.next_sibling(name)) fail(found.next_sibling(name), "a second <" + std::string(name) + ">");
    return found;
}

// empty() on a pugixml attribute means that it is absent, not that its value is empty: name=""
// gives an empty string here, while text() treats it like a missing attribute.
std::optional<std::string> ContentXml::optionalText(const pugi::xml_node& node, const char* name) const {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (attribute.empty()) return std::nullopt;
    return std::string(attribute.value());
}

std::string ContentXml::text(const pugi::xml_node& node, const char* name) const {
    std::optional<std::string> value = optionalText(node, name);
    if (!value || value->empty()) fail(node, "missing attribute " + singleQuoted(name));
    return *value;
}

std::vector<std::string> ContentXml::words(const pugi::xml_node& node, const char* name,
                                           std::size_t maxCount) const {
    const std::string raw = text(node, name);
    const std::vector<std::string_view> found = splitWords(raw);
    // text() lets a value made only of blanks through, so it is caught here.
    if (found.empty()) fail(node, "attribute " + singleQuoted(name) + " names nothing");
    if (found.size() > maxCount)
        fail(node,
             "attribute " + singleQuoted(name) + " has more than " + std::to_string(maxCount) + " entries");
    return {found.begin(), found.end()};
}

// Both bounds are allowed values. The raw text is not trimmed, so " 5" fails as not a number.
float ContentXml::number(const pugi::xml_node& node, const char* name, float min, float max) const {
    const std::string raw = text(node, name);
    const std::optional<float> value = parseFinite(raw);
    if (!value)
        fail(node, "attribute " + singleQuoted(name) + " is not a finite number: " + singleQuoted(raw));
    if (*value < min || *value > max)
        fail(node, "attribute " + singleQuoted(name) + " is " + singleQuoted(raw) + ", outside " +
                       describeRange(min, max));
    return *value;
}

// The fallback stands in only for an absent attribute and is not checked against the range; an
// empty or faulty value still fails.
float ContentXml::numberOr(const pugi::xml_node& node, const char* name, float fallback, float min,
                           float max) const {
    return node.attribute(name).empty() ? fallback : number(node, name, min, max);
}

// "3.0" is refused because parsing stops at the point, and a value too large for int is reported
// as not a whole number.
int ContentXml::integer(const pugi::xml_node& node, const char* name, int min, int max) const {
    const std::string raw = text(node, name);
    int value = 0;
    std::string_view digits(raw);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        fail(node, "attribute " + singleQuoted(name) + " is not a whole number: " + singleQuoted(raw));
    if (value < min || value > max)
        fail(node, "attribute " + singleQuoted(name) + " is " + singleQuoted(raw) + ", outside " +
                       std::to_string(min) + " .. " + std::to_string(max));
    return value;
}

// Only the exact lower-case words count, so "True" and an empty value fail.
bool ContentXml::flagOr(const pugi::xml_node& node, const char* name, bool fallback) const {
    const std::optional<std::string> raw = optionalText(node, name);
    if (!raw) return fallback;
    if (*raw == "true") return true;
    if (*raw == "false") return false;
    fail(node, "attribute " + singleQuoted(name) + " must be true or false, not " + singleQuoted(*raw));
}

// The result holds exactly count values, which lets vec2() and vec3() index it unchecked. Only
// finiteness is tested, not a range.
std::vector<float> ContentXml::numbers(const pugi::xml_node& node, const char* name,
                                       std::size_t count) const {
    const std::string raw = text(node, name);
    const std::vector<std::string_view> found = splitWords(raw);
    if (found.size() != count)
        fail(node, "attribute " + singleQuoted(name) + " needs " + std::to_string(count) + " numbers, not " +
                       singleQuoted(raw));
    std::vector<float> values;
    for (const std::string_view word : found) {
        const std::optional<float> value = parseFinite(word);
        if (!value)
            fail(node, "attribute " + singleQuoted(name) +
                           " holds a word that is not a finite number: " + singleQuoted(raw));
        values.push_back(*value);
    }
    return values;
}

glm::vec2 ContentXml::vec2(const pugi::xml_node& node, const char* name) const {
    const std::vector<float> v = numbers(node, name, 2);
    return {v[0], v[1]};
}

glm::vec3 ContentXml::vec3(const pugi::xml_node& node, const char* name) const {
    const std::vector<float> v = numbers(node, name, 3);
    return {v[0], v[1], v[2]};
}

glm::vec3 ContentXml::vec3Or(const pugi::xml_node& node, const char* name, glm::vec3 fallback) const {
    return node.attribute(name).empty() ? fallback : vec3(node, name);
}

glm::vec4 ContentXml::color(const pugi::xml_node& node, const char* name) const {
    const std::string raw = text(node, name);
    // The colour code is tried first; text it does not accept, such as "1 0.5 0 1", is then read
    // as channels.
    if (const std::optional<glm::vec4> code = engine::ColorCode::parse(raw)) return *code;
    if (const std::optional<glm::vec4> channels = parseChannels(raw)) return *channels;
    fail(node,
         "attribute " + singleQuoted(name) +
             " is not a colour (#RRGGBB, #RRGGBBAA, a name or four channels 0 .. 1): " + singleQuoted(raw));
}

glm::vec4 ContentXml::colorOr(const pugi::xml_node& node, const char* name, glm::vec4 fallback) const {
    return node.attribute(name).empty() ? fallback : color(node, name);
}

// Throws in every case, so callers can use a value right after their check without a return of
// their own. Text nodes have no name and are called "text".
void ContentXml::fail(const pugi::xml_node& node, const std::string& message) const {
    const std::string element =
        node.type() == pugi::node_element ? "<" + std::string(node.name()) + ">" : "text";
    throw ContentError(location(node.offset_debug()) + element + ": " + message);
}

std::string ContentXml::location(std::ptrdiff_t offset) const {
    const std::size_t end =
        std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text_.size());
    const std::string_view before = std::string_view(text_).substr(0, end);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = 1 + end - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
    return source_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

}  // namespace holdfast
