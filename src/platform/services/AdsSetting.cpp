/*
 * Translates between the advertising modes and their automation names by searching one table in
 * both directions, so a pair added there serves parse and name alike.
 */
#include "platform/services/AdsSetting.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<AdsSetting::Mode, std::string_view>, 4> AdsModeNames{{
    {AdsSetting::Mode::Ready, "ready"},
    {AdsSetting::Mode::Never, "never"},
    {AdsSetting::Mode::Fail, "fail"},
    {AdsSetting::Mode::Skip, "skip"},
}};
}  // namespace

std::optional<AdsSetting::Mode> AdsSetting::parse(std::string_view name) {
    for (const auto& [mode, text] : AdsModeNames)
        if (text == name) return mode;
    // Matching is exact and case-sensitive: "skip" gives Skip, while "Skip" ends here.
    return std::nullopt;
}

std::string_view AdsSetting::name(Mode mode) {
    for (const auto& [known, text] : AdsModeNames)
        if (known == mode) return text;
    return "ready";
}

}  // namespace engine
