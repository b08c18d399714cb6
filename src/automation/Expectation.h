#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "automation/SnapshotPath.h"

namespace holdfast {

// One `expect PATH OP VALUE` check against a snapshot. Numbers compare by value (integers exactly,
// 1 == 1.0); texts order alphabetically (so ISO times order in time); other values only (in)equal.
class Expectation {
public:
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

    static std::optional<Op> parseOp(std::string_view symbol);
    static std::string_view symbol(Op op);

    Expectation(SnapshotPath path, Op op, nlohmann::json expected);

    const SnapshotPath& path() const { return path_; }
    Op op() const { return op_; }
    const nlohmann::json& expected() const { return expected_; }
    // As the script wrote it: "time >= 1".
    std::string describe() const;

    // Why the snapshot does not meet it, with the actual value; none when it does.
    std::optional<std::string> failureOn(const nlohmann::json& snapshot) const;

private:
    SnapshotPath path_;
    Op op_;
    nlohmann::json expected_;
};

}  // namespace holdfast
