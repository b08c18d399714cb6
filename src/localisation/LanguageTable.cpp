/*
 * Turns the bytes of an XML language table into a map from integer id to text, with a readable
 * sentence for the first problem met. Reading checks the syntax, then the single root, then takes
 * the root's children in order. The id of a "ui" element passes through parseId, its content
 * through textContent, validUtf8 and withLineBreaks. Nothing is kept between calls, and a failure
 * part way leaves the entries gathered so far in the result.
 */
#include "localisation/LanguageTable.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>

namespace holdfast {

namespace {

constexpr std::string_view IdWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";
constexpr std::size_t QuotedValueLimit = 40;  // keeps a log line short whatever the file holds

// The character data of the element and all its descendants, in document order. Walked without
// recursion: a damaged file may nest elements as deep as it is long.
std::string textContent(const pugi::xml_node element) {
    std::string text;
    for (pugi::xml_node node = element.first_child(); node;) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
        // Children come before siblings, which gives document order: <ui>a<b>c</b>d</ui> yields
        // "acd".
        if (const pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node != element && !node.next_sibling()) node = node.parent();
        // The climb stops at a node with a next sibling or back at the element itself. The second
        // case means the whole subtree was visited, and the null node ends the loop.
        node = node == element ? pugi::xml_node() : node.next_sibling();
    }
    return text;
}

// A value from the file, made safe and short enough to quote in a log line.
std::string quoted(std::string_view value) {
    // The cut comes before the repair: it may split a multi-byte character, and the leftover bytes
    // then become replacement characters. Each such byte grows to three, so the result can exceed
    // 40 bytes.
    std::string safe = LanguageTable::validUtf8(value.substr(0, QuotedValueLimit));
    if (value.size() > QuotedValueLimit) safe += "...";
    return "\"" + safe + "\"";
}

std::string lineOf(std::string_view document, std::ptrdiff_t offset) {
    const std::size_t end =
        std::min(document.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)));
    const auto breaks =
        std::count(document.begin(), document.begin() + static_cast<std::ptrdiff_t>(end), '\n');
    return "line " + std::to_string(breaks + 1);
}

// A document holds exactly one root element (the parser itself would take several).
bool hasSingleRoot(const pugi::xml_document& document) {
    int elements = 0;
    for (const pugi::xml_node node : document.children())
        if (node.type() == pugi::node_element) ++elements;
    return elements == 1;
}

// Length of the valid UTF-8 sequence at the start of bytes, or 0 if it is not one.
std::size_t validSequenceLength(std::string_view bytes) {
    // A plain char may be signed, and bytes from 0x80 up would then compare as negative and pass
    // for ASCII.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // Needs at least one byte, which the loop in validUtf8 ensures.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t code = 0;
    // The lowest code point that needs this length. It rejects overlong forms: C0 AF decodes to
    // 0x2F, below 0x80.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < smallest || surrogate || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

LanguageTable::Reading LanguageTable::read(std::string_view document) {
    Reading reading;
    pugi::xml_document parsed;
    // parse_ws_pcdata keeps text nodes made only of white space, which parse_default drops, so a
    // blank between two nested elements survives.
    const pugi::xml_parse_result result =
        parsed.load_buffer(document.data(), document.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!result) {
        reading.problem = std::string("not well-formed XML: ") + result.description() + " at " +
                          lineOf(document, result.offset);
        return reading;
    }
    if (!hasSingleRoot(parsed)) {
        reading.problem = "not well-formed XML: the document needs exactly one root element";
        return reading;
    }

    int position = 0;
    for (const pugi::xml_node child : parsed.document_element().children()) {
        if (child.type() != pugi::node_element) continue;
        // Counts every child element, not just "ui": a "ui" after one other element is reported as
        // number 2.
        ++position;
        if (std::strcmp(child.name(), "ui") != 0) continue;

        const std::string where =
            "ui element " + std::to_string(position) + " (" + lineOf(document, child.offset_debug()) + ")";
        const pugi::xml_attribute idAttribute = child.attribute("id");
        if (!idAttribute) {
            reading.problem = "stopped at " + where + ": it has no id";
            return reading;
        }
        const std::optional<std::int32_t> id = parseId(idAttribute.value());
        if (!id) {
            reading.problem =
                "stopped at " + where + ": id " + quoted(idAttribute.value()) + " is not a 32-bit integer";
            return reading;
        }
        std::string text = withLineBreaks(validUtf8(textContent(child)));
        // emplace never overwrites, so the first definition stays. Ids compare as numbers: "7" and
        // " +07 " collide.
        if (!reading.entries.emplace(*id, std::move(text)).second) {
            reading.problem = "stopped at " + where + ": id " + std::to_string(*id) + " is defined twice";
            return reading;
        }
    }
    return reading;
}

std::optional<std::int32_t> LanguageTable::parseId(std::string_view attribute) {
    const std::size_t first = attribute.find_first_not_of(IdWhiteSpace);
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view digits = attribute.substr(first, attribute.find_last_not_of(IdWhiteSpace) - first + 1);

    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Catches a lone sign and a second one; from_chars would accept the minus left over from
    // "+-5".
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;

    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Negated in 64 bits because the magnitude of -2147483648 does not fit in 32.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string LanguageTable::withLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash before anything else, or at the very end, is copied unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string LanguageTable::validUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = validSequenceLength(text);
        if (length == 0) {
            result += ReplacementCharacter;
            // Drops one byte only, so decoding resumes at the next possible lead byte: E2 82 41
            // gives two replacement characters and then "A".
            text.remove_prefix(1);
        } else {
            result += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return result;
}

}  // namespace holdfast
