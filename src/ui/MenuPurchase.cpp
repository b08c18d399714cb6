// The purchase pop-up that the shop and the carousel share: its neutral state, the booster and
// free-coins variants, closing it, and the reward token a rewarded video grants.
#include <array>

#include "audio/Sound.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "services/RewardedAd.h"
#include "ui/Menu.h"
#include "ui/ScreenPart.h"
#include "ui/Shop.h"

namespace holdfast {

namespace {

// Text ids: the verb every purchase line starts with, the boosters' names by id, the free-coins
// message and its watch-a-video caption.
constexpr int BuyText = 18;
constexpr std::array<int, Shop::BoosterCount> BoosterNameText{12, 13, 14};
constexpr int FreeCoinsText = 15;
constexpr int WatchVideoText = 17;

void clickPurchase() {
    Sound::PlaySound1(std::string("UICLICK"));
}

}  // namespace

void Menu::GetBonus(int id) {
    clickPurchase();
    runController().pointerTimeout = true;
    holdfast::Shop& shop = need(Shop, "Shop");
    if (id >= 0 && id < Shop::BoosterCount)
        appendMessage(Translate::GetText(BoosterNameText[static_cast<std::size_t>(id)]));
    const bool affordable = Params::profile.Money >= shop.BonusPrice;
    showPrice(shop.BonusPrice, affordable);
    engine::Button& confirm = need(BtnBuyConfirm, "BtnBuyConfirm");
    if (!affordable)
        confirm.interactable = false;
    else
        confirm.onClick.add([target = engine::WeakRef<holdfast::Shop>(&shop), id] {
            if (holdfast::Shop* bought = target.get()) bought->BuyBonus(id);
        });
    openPopup();
}

void Menu::GetFreeCoins() {
    clickPurchase();
    runController().pointerTimeout = true;
    // The message opens with the range the shop promises.
    need(BuyPopupText, "BuyPopupText").text =
        " " + need(Shop, "Shop").FreeCoinsPromise + " " + Translate::GetText(FreeCoinsText);
    need(WatchAdText, "WatchAdText").text = Translate::GetText(WatchVideoText);
    // The video offer lives on the confirm button until the pop-up is reset.
    need(BtnBuyConfirm, "BtnBuyConfirm").object().AddComponent<RewardedAd>();
    reward = RewardedAd::FreeCoinsReward;
    openPopup();
}

void Menu::Reward(const std::string& effect) {
    reward = effect;
}

void Menu::ResetBuyButton() {
    // A scene without the pop-up has nothing to reset.
    if (BtnBuyConfirm == nullptr) return;
    reset(scene(), Translate::GetText(BuyText) + " ");
    reward.clear();
}

void Menu::BuyCancel() {
    clickPurchase();
    closePopup();
    ResetBuyButton();
    // With the shop open the playfield stays blocked until the shop itself closes.
    if (!shopOpen()) runController().pointerTimeout = false;
    UpdateMenu();
}

}  // namespace holdfast
