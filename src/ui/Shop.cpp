#include "ui/Shop.h"

#include <array>
#include <glm/vec4.hpp>

#include "audio/Sound.h"
#include "base/DurationFormat.h"
#include "persistence/Params.h"
#include "platform/anim/Animator.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/services/StoreClient.h"
#include "platform/system/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/CoinPayout.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {

template <class Widget>
Widget& needWidget(Widget* widget, const char* field) {
    if (widget == nullptr) throw engine::Fault(std::string("shop has no ") + field);
    return *widget;
}

// The booster stock a booster id buys into.
std::uint32_t& boosterStock(Profile& profile, int id) {
    switch (id) {
        case 0:
            return profile.ExtractionBoost;
        case 1:
            return profile.Shield;
        case 2:
            return profile.WeaponSlower;
        default:
            throw engine::Fault("no booster " + std::to_string(id));
    }
}

// Every purchase and reward ends by closing the menu's pop-up, as its cancel button does.
void closePopup(Menu& menu) {
    menu.BuyCancel();
}

}  // namespace

std::optional<Shop::CoinPack> Shop::coinPack(int id) const {
    if (id < 0 || id >= CoinPackCount) return std::nullopt;
    return CoinPacks[static_cast<std::size_t>(id)];
}

Menu& Shop::menu() {
    if (Menu::Instance == nullptr) throw engine::Fault("no menu for the shop");
    return *Menu::Instance;
}

DateTime Shop::now() const {
    // The device's clock, which automation moves; never the host's.
    return needWidget(scene().services().clock, "device clock").now();
}

bool Shop::freeCoinsAvailable(DateTime lastFreeCoins, DateTime now) {
    return now > lastFreeCoins + FreeCoinsPeriod;
}

std::string Shop::freeCoinsCountdown(DateTime lastFreeCoins, DateTime now) {
    const Duration difference = (lastFreeCoins + FreeCoinsPeriod) - now;
    // A clock set back makes the wait longer than the period, never negative on screen.
    const Duration left = difference < Duration::zero() ? -difference : difference;
    return formatDuration(left, left.hours() > 0 ? HoursCountdown : MinutesCountdown);
}

void Shop::FixedUpdate() {
    const DateTime lastFreeCoins = Params::profile.lastFreeCoins;
    const DateTime current = now();
    engine::Button& button = needWidget(FreeCoinsButton, "FreeCoinsButton");
    engine::Image& videoMark = needWidget(FreeCoinsAd, "FreeCoinsAd");
    engine::Label& countdown = needWidget(FreeCoinsText, "FreeCoinsText");
    if (freeCoinsAvailable(lastFreeCoins, current)) {
        videoMark.object().SetActive(true);
        button.interactable = true;
        countdown.text.clear();
        return;
    }
    button.interactable = false;
    videoMark.object().SetActive(false);
    countdown.text = freeCoinsCountdown(lastFreeCoins, current);
}

void Shop::BtnReturn() {
    menu().CloseShop();
}

void Shop::BuyBonus(int id) {
    Menu& shown = menu();
    Profile& profile = Params::profile;
    std::uint32_t& stock = boosterStock(profile, id);
    // The pop-up judged the balance when it opened; should it have fallen below the price since,
    // the player gets no booster on credit and the balance never wraps round to a fortune.
    if (profile.Money < BonusPrice) {
        closePopup(shown);
        return;
    }
    profile.Money -= BonusPrice;
    stock += 1;
    showCoinChange("- " + std::to_string(BonusPrice));
    closePopup(shown);
    Sound::PlaySound1(std::string("get1"));
}

std::string Shop::productId(int id) {
    return "coinpack" + std::to_string(id);
}

void Shop::BuyCoins(int id) {
    engine::StoreClient* store = scene().services().store;
    // A scene without a store (the shop's own tests) takes the pack as a confirmed purchase.
    if (store == nullptr) return GrantCoins(id);
    // Real money: the store asks in its own sheet, and only a completed purchase grants the pack.
    store->purchase(productId(id), lifetime(), [this, id](engine::StoreClient::Result result) {
        if (result == engine::StoreClient::Result::Purchased) GrantCoins(id);
    });
}

void Shop::GrantCoins(int id) {
    Menu& shown = menu();
    const std::optional<CoinPack> pack = coinPack(id);
    const std::uint32_t coins = pack ? pack->coins : 0;
    if (pack) Sound::PlaySound1(std::string(pack->effect));
    Profile& profile = Params::profile;
    // Any pack, even one that grants nothing, switches the ads off for good.
    profile.hasAds = false;
    shown.StartCoroutine("AddCoins", Menu::coinsArgument(coins));
    profile.MoneyBought = CoinPayout::addCoins(profile.MoneyBought, coins);
    closePopup(shown);
}

void Shop::showCoinChange(const std::string& text) const {
    const Menu& shown = menu();
    engine::Label& floating = needWidget(shown.AddMoney, "AddMoney");
    floating.faceColor = shown.coinSpendColour;
    floating.text = text;
    floating.object().RequireComponent<engine::Animator>().SetTrigger("Fade");
}

void Shop::remap(const engine::CloneMap& map) {
    FreeCoinsButton = map.map(FreeCoinsButton);
    FreeCoinsText = map.map(FreeCoinsText);
    FreeCoinsAd = map.map(FreeCoinsAd);
}

const engine::OperationTable& Shop::operations() const {
    static const engine::OperationTable table = engine::OperationsOf<Shop>()
                                                    .op("BtnReturn", &Shop::BtnReturn)
                                                    .op("BuyBonus", &Shop::BuyBonus)
                                                    .op("BuyCoins", &Shop::BuyCoins);
    return table;
}

}  // namespace holdfast
