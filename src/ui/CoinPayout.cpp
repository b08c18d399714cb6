#include "ui/CoinPayout.h"

#include <array>
#include <cmath>
#include <limits>

namespace holdfast {

namespace {

struct Band {
    std::int32_t fromUnits;  // the band applies from this many units left
    CoinPayout::Step step;
};

// Bigger chunks while many units are left, so a long run counts up in about the same time.
constexpr std::array<Band, 5> Bands{{
    {11'000, {10'000, 2500.0f, 0.01f}},
    {1'100, {1'000, 250.0f, 0.02f}},
    {110, {100, 25.0f, 0.04f}},
    {10, {10, 2.5f, 0.05f}},
    {1, {1, 0.25f, 0.06f}},
}};

// Truncates toward zero into [low, high]; not a number counts as zero.
template <class Integer>
Integer truncateWithin(float value) {
    constexpr auto low = std::numeric_limits<Integer>::min();
    constexpr auto high = std::numeric_limits<Integer>::max();
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(static_cast<double>(value));
    if (whole <= static_cast<double>(low)) return low;
    if (whole >= static_cast<double>(high)) return high;
    return static_cast<Integer>(whole);
}

}  // namespace

std::optional<CoinPayout::Step> CoinPayout::convertStep(std::int32_t unitsLeft) {
    for (const Band& band : Bands)
        if (unitsLeft >= band.fromUnits) return band.step;
    return std::nullopt;
}

std::uint32_t CoinPayout::runCoins(std::int32_t resource, float multiplier) {
    const float share = multiplier * UnitShare;
    float total = 0.0f;
    for (std::int32_t unit = 0; unit < resource; ++unit) {
        const float next = total + share;
        // Once an addition no longer changes the sum (or it is no longer finite) no later unit can.
        const bool settled = next == total || !std::isfinite(next);
        total = next;
        if (settled) break;
    }
    return truncateWithin<std::uint32_t>(total);
}

std::int32_t CoinPayout::shownCoins(float money) {
    return truncateWithin<std::int32_t>(money);
}

std::uint32_t CoinPayout::addCoins(std::uint32_t balance, std::uint32_t coins) {
    const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - balance;
    return coins > room ? std::numeric_limits<std::uint32_t>::max() : balance + coins;
}

}  // namespace holdfast
