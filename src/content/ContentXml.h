#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace holdfast {

// A content file that cannot be used: the text names the file, the line and column, the element
// and what is wrong with it.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

// One content document read from the asset folder. Content files are outside input: every reader
// below checks presence, form and range, and fails with a ContentError that says where.
class ContentXml {
public:
    static constexpr std::size_t MaxDocumentBytes = 1u << 20;

    // Parses text; the root element must be `root`.
    ContentXml(std::string text, std::string source, std::string_view root);
    ContentXml(ContentXml&&) noexcept;
    ~ContentXml();

    const std::string& source() const { return source_; }
    pugi::xml_node root() const;

    // Attributes other than these are mistakes.
    void allowOnly(const pugi::xml_node& node, std::initializer_list<std::string_view> names) const;
    // The element children, all of which must be one of `names`; at most maxCount of them.
    std::vector<pugi::xml_node> children(const pugi::xml_node& node,
                                         std::initializer_list<std::string_view> names,
                                         std::size_t maxCount) const;
    // The one child element of that name.
    pugi::xml_node child(const pugi::xml_node& node, const char* name) const;

    std::string text(const pugi::xml_node& node, const char* name) const;
    std::optional<std::string> optionalText(const pugi::xml_node& node, const char* name) const;
    // Words separated by blanks ("sweep1 sweep2"), at least one, at most maxCount.
    std::vector<std::string> words(const pugi::xml_node& node, const char* name, std::size_t maxCount) const;
    float number(const pugi::xml_node& node, const char* name, float min, float max) const;
    float numberOr(const pugi::xml_node& node, const char* name, float fallback, float min, float max) const;
    int integer(const pugi::xml_node& node, const char* name, int min, int max) const;
    bool flagOr(const pugi::xml_node& node, const char* name, bool fallback) const;
    // "x y" and "x y z": finite numbers separated by blanks.
    glm::vec2 vec2(const pugi::xml_node& node, const char* name) const;
    glm::vec3 vec3(const pugi::xml_node& node, const char* name) const;
    glm::vec3 vec3Or(const pugi::xml_node& node, const char* name, glm::vec3 fallback) const;
    // "#RRGGBB", "#RRGGBBAA", a colour name or "r g b a", four channels from 0 to 1.
    glm::vec4 color(const pugi::xml_node& node, const char* name) const;
    glm::vec4 colorOr(const pugi::xml_node& node, const char* name, glm::vec4 fallback) const;

    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& message) const;

private:
    std::vector<float> numbers(const pugi::xml_node& node, const char* name, std::size_t count) const;
    std::string location(std::ptrdiff_t offset) const;

    std::string text_;
    std::string source_;
    std::unique_ptr<pugi::xml_document> document_;
};

}  // namespace holdfast
