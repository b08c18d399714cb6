#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/CoinPack.h"

namespace engine {
class Resources;
}

namespace holdfast {

struct Shop;

// The shop's prices and grants from content/economy.xml: one booster's price, the coin packs and
// the free coins of a video; and how often a return from a run shows an interstitial.
struct EconomyTuning {
    std::uint32_t boosterPrice = 0;
    std::array<CoinPack, CoinPack::Count> coinPacks{};
    std::int32_t freeCoinsLeast = 0;
    std::int32_t freeCoinsMost = 0;
    std::string freeCoinsPromise;  // the range the offer shows, "300 - 450"
    std::int32_t runsPerInterstitial = 3;

    // Reads and checks the file; a missing or faulty one throws a ContentError naming it.
    static EconomyTuning read(const engine::Resources& resources);
    // The shop sells at these prices and grants these coins.
    void applyTo(Shop& shop) const;
};

}  // namespace holdfast
