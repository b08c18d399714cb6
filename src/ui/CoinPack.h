#pragma once

#include <cstdint>
#include <string>

namespace holdfast {

// A coin pack of the shop: the coins it grants and the effect it plays.
struct CoinPack {
    static constexpr int Count = 5;  // the shop's coin-pack buttons

    std::uint32_t coins = 0;
    std::string effect;
};

}  // namespace holdfast
