/*
 * Splits a dotted path into parts and follows them down a JSON tree. parse() refuses empty parts,
 * so a parsed path has at least one part, which section() relies on. find() goes down one level
 * per part, by member name in an object or by number in a list, and stops at the first part that
 * does not fit.
 */
#include "automation/SnapshotPath.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace holdfast {

namespace {

// Only digits pass, so "-1" is no index.
bool isIndex(const std::string& part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A list index; one too large to count is past the end of any list.
std::size_t indexOf(const std::string& part) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
    // The largest value is never below a list's size, so find() reports it like any other index
    // past the end.
    return error == std::errc() ? index : std::numeric_limits<std::size_t>::max();
}

std::string kindOfNode(const nlohmann::json& value) {
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    if (value.is_string()) return "a text";
    if (value.is_number()) return "a number";
    if (value.is_boolean()) return "a boolean";
    return "null";
}

}  // namespace

std::optional<SnapshotPath> SnapshotPath::parse(std::string_view text) {
    SnapshotPath path;
    path.text_ = std::string(text);
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        // After a trailing dot, as in "a.", start equals the length and the part is empty, so the
        // path is refused.
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        if (part.empty()) return std::nullopt;
        path.parts_.emplace_back(part);
        if (dot == std::string_view::npos) return path;
        start = dot + 1;
    }
}

SnapshotPath::Lookup SnapshotPath::find(const nlohmann::json& snapshot) const {
    const nlohmann::json* node = &snapshot;
    std::string reached;  // the path walked so far
    for (const std::string& part : parts_) {
        const std::string where = reached.empty() ? "the snapshot" : reached;
        const nlohmann::json* next = nullptr;
        std::string why;
        // The node decides how a part is read: "0" is a member name in an object and an index in a
        // list.
        if (node->is_object()) {
            const auto it = node->find(part);
            if (it != node->end())
                next = &*it;
            else
                why = where + " has no member '" + part + "'";
        } else if (node->is_array()) {
            if (!isIndex(part))
                why = where + " is a list: index it with a number";
            else if (const std::size_t index = indexOf(part); index < node->size())
                next = &(*node)[index];
            else
                why = where + " has " + std::to_string(node->size()) + " entries";
        } else {
            // The path goes on below a plain value: "time.x" gives "time.x is missing: time is a
            // number".
            why = where + " is " + kindOfNode(*node);
        }
        if (!next) return {nullptr, text_ + " is missing: " + why};
        node = next;
        reached += (reached.empty() ? "" : ".") + part;
    }
    // The pointer leads into the caller's snapshot and is valid only as long as that is. A JSON
    // null counts as found, since the pointer to it is not null.
    return {node, ""};
}

}  // namespace holdfast
