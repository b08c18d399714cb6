#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holdfast {

// A dotted path into the snapshot: "profile.BestScore.0" (a number indexes a list).
class SnapshotPath {
public:
    // None when the text is empty or has an empty part ("a..b", ".a").
    static std::optional<SnapshotPath> parse(std::string_view text);

    const std::string& text() const { return text_; }
    // The snapshot's section the path starts in ("profile" of "profile.BestScore.0").
    const std::string& section() const { return parts_.front(); }

    // The value at the path, or why there is none (naming the deepest part that exists).
    struct Lookup {
        const nlohmann::json* value = nullptr;
        std::string missing;
    };
    Lookup find(const nlohmann::json& snapshot) const;

private:
    std::string text_;
    std::vector<std::string> parts_;
};

}  // namespace holdfast
