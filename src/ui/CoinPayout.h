#pragma once

#include <cstdint>
#include <optional>

namespace holdfast {

// How a run's resource units become coins: each unit is worth a quarter of the world's coin
// multiplier. The run's coins are summed unit by unit in single precision, as the game always
// has, so that long runs land on the same amounts; the game-over screen counts them up in chunks.
// Balances are unsigned 32-bit counts that stop at their maximum instead of wrapping round to zero.
class CoinPayout {
public:
    static constexpr float UnitShare = 0.25f;  // of the world's multiplier, per resource unit

    // One step of the game-over count: units taken, coins shown per multiplier, seconds to the next.
    struct Step {
        std::int32_t chunk;
        float coinsPerMultiplier;
        float wait;
    };
    // The step for the units still to count; none once they are used up.
    static std::optional<Step> convertStep(std::int32_t unitsLeft);

    // The coins a run of `resource` units earns in a world of that multiplier; none for no units.
    static std::uint32_t runCoins(std::int32_t resource, float multiplier);
    // Counted-up coins as the game-over label shows them: truncated toward zero, within int32.
    static std::int32_t shownCoins(float money);
    // balance + coins, held at the 32-bit maximum.
    static std::uint32_t addCoins(std::uint32_t balance, std::uint32_t coins);
};

}  // namespace holdfast
