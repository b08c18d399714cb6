#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/DateTime.h"
#include "base/Duration.h"
#include "platform/scene/Component.h"
#include "ui/CoinPack.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace holdfast {

struct Menu;

// The shop panel: the three boosters for coins, the coin packs, and free coins for a rewarded video
// at most once every two hours. Purchases go through the menu's shared pop-up; the shop confirms
// them and closes the pop-up through the menu's "BuyCancel".
struct Shop : engine::ComponentOf<Shop> {
    static constexpr const char* TypeName = "Shop";
    // Free coins come back this long after the last ones were granted.
    static constexpr Duration FreeCoinsPeriod = Duration::fromHours(2);
    // The countdown with hours left ("1h05"), and within the last hour ("59m").
    static constexpr const char* HoursCountdown = "h\\hmm";
    static constexpr const char* MinutesCountdown = "mm\\m";

    // The boosters by the id their buttons pass: extraction boost 0, shield 1, weapon slower 2.
    static constexpr int BoosterCount = 3;

    using CoinPack = holdfast::CoinPack;
    static constexpr int CoinPackCount = CoinPack::Count;
    // The pack a coin-pack button passes; none for an id outside 0..4.
    std::optional<CoinPack> coinPack(int id) const;

    // The prices and grants, which the scene sets from the game's economy.
    std::uint32_t BonusPrice = 0;  // coins for one booster
    std::array<CoinPack, CoinPackCount> CoinPacks{};
    std::int32_t FreeCoinsLeast = 0;  // a finished free-coins video grants from least to most
    std::int32_t FreeCoinsMost = 0;
    std::string FreeCoinsPromise;  // the range its offer shows
    engine::Button* FreeCoinsButton = nullptr;
    engine::Label* FreeCoinsText = nullptr;  // countdown until the free coins return
    engine::Image* FreeCoinsAd = nullptr;    // marks the free coins as a video offer while they are there

    // While the panel is open: offers the free coins, or counts down to them.
    void FixedUpdate() override;

    // The shop's return button: closes the panel through the menu.
    void BtnReturn();
    // The booster pop-up's confirm action: one booster for BonusPrice coins.
    void BuyBonus(int id);
    // A coin-pack button: asks the store to buy the pack (productId); a completed purchase grants it.
    void BuyCoins(int id);
    // A bought pack: its coins, counted in, and the ads switched off for good.
    void GrantCoins(int id);
    // The store's product id of a coin pack.
    static std::string productId(int id);

    // Free coins are there once two hours have passed since the last ones (strictly later).
    static bool freeCoinsAvailable(DateTime lastFreeCoins, DateTime now);
    // The countdown label for the time between now and the next free coins.
    static std::string freeCoinsCountdown(DateTime lastFreeCoins, DateTime now);

    void remap(const engine::CloneMap& map) override;
    const engine::OperationTable& operations() const override;

private:
    static Menu& menu();
    DateTime now() const;
    void showCoinChange(const std::string& text) const;
};

}  // namespace holdfast
