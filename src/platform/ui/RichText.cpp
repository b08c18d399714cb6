/*
 * Turns label markup into runs of text with one style each. The parser gathers plain characters in
 * a pending buffer and offers each bracketed stretch to a style stack. When the stack accepts a
 * tag, the buffer is flushed under the style that held before it; when it refuses, the bracket
 * stays as text.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/ui/ColorCode.h"

namespace engine {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for negative char values.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view unquoted(std::string_view value) {
    // The length check keeps a lone quote from counting as both its own opening and closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::optional<float> parseSize(std::string_view value) {
    float size = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The number must use up the whole value, so "12px" is refused.
    if (error != std::errc{} || end != value.data() + value.size()) return std::nullopt;
    // Written as a negated range so that NaN, which from_chars can read, is refused too.
    if (!(size > 0.0f && size <= RichText::MaxSize)) return std::nullopt;
    return size;
}

// The open tags: one stack per kind, the base style at the bottom of each.
class StyleStack {
public:
    explicit StyleStack(const RichText::Style& base) : base_(base), sizes_{base.size}, colors_{base.color} {}

    RichText::Style current() const { return {sizes_.back(), colors_.back()}; }

    // Applies a tag's content (between the brackets); false when it is not a tag this markup knows.
    bool apply(std::string_view tag) {
        const bool closing = tag.starts_with('/');
        if (closing) return close(tag.substr(1));
        const auto equals = tag.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view name = tag.substr(0, equals);
        const std::string_view value = unquoted(tag.substr(equals + 1));
        if (equalsIgnoringCase(name, "size")) {
            const auto size = parseSize(value);
            if (size) sizes_.push_back(*size);
            return size.has_value();
        }
        if (equalsIgnoringCase(name, "color")) {
            const auto color = ColorCode::parse(value);
            // The alpha multiplies the base alpha, not that of an enclosing tag, so nesting does
            // not compound it: alpha 0.5 on a base of 0.5 gives 0.25 at any depth.
            if (color) colors_.push_back(glm::vec4(glm::vec3(*color), color->a * base_.color.a));
            return color.has_value();
        }
        return false;
    }

private:
    bool close(std::string_view name) {
        if (equalsIgnoringCase(name, "size")) return pop(sizes_);
        if (equalsIgnoringCase(name, "color")) return pop(colors_);
        return false;
    }
    template <class T>
    static bool pop(std::vector<T>& stack) {
        // The bottom entry is the base style and must stay, since current() reads the back of both
        // stacks.
        if (stack.size() < 2) return false;
        stack.pop_back();
        return true;
    }

    RichText::Style base_;
    std::vector<float> sizes_;
    std::vector<glm::vec4> colors_;
};

void append(std::vector<RichText::Run>& runs, std::string& pending, const RichText::Style& style) {
    if (pending.empty()) return;
    // Joining equal neighbours matters when a tag changes nothing, such as a size equal to the
    // current one.
    if (!runs.empty() && runs.back().style == style)
        runs.back().text += pending;
    else
        runs.push_back({pending, style});
    pending.clear();
}

}  // namespace

std::vector<RichText::Run> RichText::parse(std::string_view text, const Style& base) {
    std::vector<Run> runs;
    StyleStack styles(base);
    std::string pending;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // One character beyond the longest tag leaves room for its closing bracket.
            const std::string_view rest = text.substr(i + 1, MaxTagLength + 1);
            const auto end = rest.find('>');
            if (end != std::string_view::npos) {
                // Taken before apply changes the stacks, because the pending text was read under
                // the old style.
                const Style before = styles.current();
                if (styles.apply(rest.substr(0, end))) {
                    append(runs, pending, before);
                    // The end is counted from after the opening bracket, so 2 covers both
                    // brackets: "<size=30>" has end 7 and advances 9.
                    i += end + 2;
                    continue;
                }
            }
        }
        // Only this one character is taken as text, so a real tag just after a stray "<" is still
        // found.
        pending += text[i];
        ++i;
    }
    append(runs, pending, styles.current());
    return runs;
}

std::vector<RichText::Run> RichText::parse(std::string_view text) {
    return parse(text, Style{});
}

std::string RichText::plain(std::string_view text) {
    std::string result;
    for (const Run& run : parse(text)) result += run.text;
    return result;
}

}  // namespace engine
