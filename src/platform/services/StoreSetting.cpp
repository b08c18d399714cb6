/*
 * Translates store modes to their automation names and back through one table, so both directions
 * agree.
 */
#include "platform/services/StoreSetting.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<StoreSetting::Mode, std::string_view>, 4> StoreModeNames{{
    {StoreSetting::Mode::Ask, "ask"},
    {StoreSetting::Mode::Approve, "approve"},
    {StoreSetting::Mode::Cancel, "cancel"},
    {StoreSetting::Mode::Fail, "fail"},
}};
}  // namespace

// The match is exact and case-sensitive: "Ask" gives none.
std::optional<StoreSetting::Mode> StoreSetting::parse(std::string_view name) {
    for (const auto& [mode, text] : StoreModeNames)
        if (text == name) return mode;
    return std::nullopt;
}

std::string_view StoreSetting::name(Mode mode) {
    for (const auto& [known, text] : StoreModeNames)
        if (known == mode) return text;
    // A mode missing from the table reads as the default one.
    return "ask";
}

}  // namespace engine
