/*
 * Checks one comparison against a JSON snapshot and words the failure. failureOn() looks the path
 * up first, then lets the kinds of the two values choose the comparison: two numbers or two texts
 * are reduced to an ordering that holds() tests against the operator, while other pairs can only
 * be equal or unequal. A returned string means the check failed, and nullopt means it was met.
 */
#include "automation/Expectation.h"

#include <array>
#include <compare>
#include <cstdint>
#include <utility>

namespace holdfast {

namespace {

constexpr std::array<std::pair<Expectation::Op, std::string_view>, 6> Symbols{{
    {Expectation::Op::Equal, "=="},
    {Expectation::Op::NotEqual, "!="},
    {Expectation::Op::Less, "<"},
    {Expectation::Op::LessEqual, "<="},
    {Expectation::Op::Greater, ">"},
    {Expectation::Op::GreaterEqual, ">="},
}};

// The unsigned test must come first: read as a signed 64-bit number, 18446744073709551615 would
// turn into -1 and count as negative.
bool isNegative(const nlohmann::json& number) {
    return !number.is_number_unsigned() && number.get<std::int64_t>() < 0;
}

// Integers compare exactly over the whole signed and unsigned 64-bit range (raw date-times use it).
std::partial_ordering compareNumbers(const nlohmann::json& a, const nlohmann::json& b) {
    // One float is enough to compare both as doubles, so 1 equals 1.0, but integers above 2^53 may
    // be rounded on this route.
    if (a.is_number_float() || b.is_number_float()) return a.get<double>() <=> b.get<double>();
    const bool aNegative = isNegative(a);
    const bool bNegative = isNegative(b);
    // Different signs settle the order without a conversion; cast to unsigned, -1 would become the
    // largest value of all.
    if (aNegative != bNegative)
        return aNegative ? std::partial_ordering::less : std::partial_ordering::greater;
    if (aNegative) return a.get<std::int64_t>() <=> b.get<std::int64_t>();
    // Neither is negative here, so the unsigned type can hold both, whichever way each is stored.
    return a.get<std::uint64_t>() <=> b.get<std::uint64_t>();
}

std::string kindOf(const nlohmann::json& value) {
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a text";
    if (value.is_boolean()) return "a boolean";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "null";
}

// An unordered result, as a NaN gives, meets NotEqual and no other operator.
bool holds(Expectation::Op op, std::partial_ordering order) {
    switch (op) {
        case Expectation::Op::Equal:
            return order == 0;
        case Expectation::Op::NotEqual:
            return order != 0;
        case Expectation::Op::Less:
            return order < 0;
        case Expectation::Op::LessEqual:
            return order <= 0;
        case Expectation::Op::Greater:
            return order > 0;
        case Expectation::Op::GreaterEqual:
            return order >= 0;
    }
    return false;
}

bool isEquality(Expectation::Op op) {
    return op == Expectation::Op::Equal || op == Expectation::Op::NotEqual;
}

}  // namespace

std::optional<Expectation::Op> Expectation::parseOp(std::string_view symbol) {
    for (const auto& [op, text] : Symbols)
        if (text == symbol) return op;
    return std::nullopt;
}

std::string_view Expectation::symbol(Op op) {
    for (const auto& [known, text] : Symbols)
        if (known == op) return text;
    return "==";
}

Expectation::Expectation(SnapshotPath path, Op op, nlohmann::json expected)
    : path_(std::move(path)), op_(op), expected_(std::move(expected)) {}

std::string Expectation::describe() const {
    return path_.text() + " " + std::string(symbol(op_)) + " " + expected_.dump();
}

std::optional<std::string> Expectation::failureOn(const nlohmann::json& snapshot) const {
    const std::string failed = "expect " + describe() + " failed: ";
    const SnapshotPath::Lookup found = path_.find(snapshot);
    // A path that leads nowhere fails under every operator, != included.
    if (!found.value) return failed + found.missing;
    const nlohmann::json& actual = *found.value;

    bool met = false;
    if (actual.is_number() && expected_.is_number()) {
        met = holds(op_, compareNumbers(actual, expected_));
    } else if (actual.is_string() && expected_.is_string()) {
        met = holds(op_, actual.get_ref<const std::string&>() <=> expected_.get_ref<const std::string&>());
    } else if (isEquality(op_)) {
        // For NotEqual the right side is false, so the check is met when the values differ. Mixed
        // kinds come here too: the text "1" against the number 1 fails == and meets !=.
        met = (actual == expected_) == (op_ == Op::Equal);
    } else {
        return failed + "cannot order " + kindOf(actual) + " against " + kindOf(expected_) + " (actual " +
               actual.dump() + ")";
    }
    if (met) return std::nullopt;
    return failed + "actual " + actual.dump();
}

}  // namespace holdfast
