#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace holdfast {

// Reads one language table: an XML document whose root (of any name) holds "ui" elements, each with
// a decimal "id" attribute and the text as its content. Other elements are ignored. The file comes
// from outside the code, so any bytes give a result and never a crash.
class LanguageTable {
public:
    using Entries = std::map<std::int32_t, std::string>;

    // What a document gave: the entries read and, when reading stopped early or never began, why.
    struct Reading {
        Entries entries;
        std::string problem;  // empty when the whole document was read
    };

    // The entries of the document in order. A document that is not well-formed XML gives none; the
    // first "ui" element without a usable id (absent, not a 32-bit integer, already defined) ends
    // the reading, keeping the entries before it.
    static Reading read(std::string_view document);

    // A decimal 32-bit integer with optional white space around it and an optional sign.
    static std::optional<std::int32_t> parseId(std::string_view attribute);

    // Every backslash followed by "n" becomes a line break, so a table can write two-line captions.
    static std::string withLineBreaks(std::string_view text);

    // Invalid UTF-8 sequences become U+FFFD, so a damaged table cannot break the text renderer or
    // the JSON of an automation snapshot.
    static std::string validUtf8(std::string_view text);
};

}  // namespace holdfast
