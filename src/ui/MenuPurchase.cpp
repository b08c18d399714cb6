// The purchase pop-up that the shop and the carousel share: its neutral state, the booster and
// free-coins variants, closing it, and the reward token a rewarded video grants.
#include <array>
#include <glm/vec4.hpp>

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
#include "ui/Shop.h"

namespace holdfast {

namespace {

constexpr glm::vec4 PriceColour{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 UnaffordableColour{1.0f, 0.0f, 0.0f, 1.0f};
// Text ids: the verb every purchase line starts with, the boosters' names by id, the free-coins
// message and its watch-a-video caption.
constexpr int BuyText = 18;
constexpr std::array<int, Shop::BoosterCount> BoosterNameText{12, 13, 14};
constexpr int FreeCoinsText = 15;
constexpr int WatchVideoText = 17;
// What the free-coins message promises; the grant itself draws from 301 to 450.
constexpr const char* FreeCoinsPromise = " 300 - 450 ";

void click() {
    Sound::PlaySound1(std::string("UICLICK"));
}

}  // namespace

void Menu::GetBonus(int id) {
    click();
    runController().pointerTimeout = true;
    holdfast::Shop& shop = need(Shop, "Shop");
    engine::Text& message = need(BuyPopupText, "BuyPopupText");
    if (id >= 0 && id < Shop::BoosterCount)
        message.text += Translate::GetText(BoosterNameText[static_cast<std::size_t>(id)]);
    engine::Label& price = need(PriceText, "PriceText");
    price.text = std::to_string(shop.BonusPrice);
    engine::Button& confirm = need(BtnBuyConfirm, "BtnBuyConfirm");
    if (Params::profile.Money < shop.BonusPrice) {
        confirm.interactable = false;
        price.faceColor = UnaffordableColour;
    } else {
        confirm.onClick.add([target = engine::WeakRef<holdfast::Shop>(&shop), id] {
            if (holdfast::Shop* bought = target.get()) bought->BuyBonus(id);
        });
    }
    need(PriceIcon, "PriceIcon").object().SetActive(true);
    need(BuyPopup, "BuyPopup").SetActive(true);
}

void Menu::GetFreeCoins() {
    click();
    runController().pointerTimeout = true;
    need(BuyPopupText, "BuyPopupText").text = FreeCoinsPromise + Translate::GetText(FreeCoinsText);
    need(WatchAdText, "WatchAdText").text = Translate::GetText(WatchVideoText);
    // The video offer lives on the confirm button until the pop-up is reset.
    need(BtnBuyConfirm, "BtnBuyConfirm").object().AddComponent<RewardedAd>();
    reward = RewardedAd::FreeCoinsReward;
    need(BuyPopup, "BuyPopup").SetActive(true);
}

void Menu::Reward(const std::string& effect) {
    reward = effect;
}

void Menu::ResetBuyButton() {
    // A scene without the pop-up has nothing to reset.
    if (BtnBuyConfirm == nullptr) return;
    engine::Button& confirm = *BtnBuyConfirm;
    confirm.object().SetActive(true);
    confirm.onClick.removeAllListeners();
    for (const auto& component : confirm.object().components())
        if (auto* offer = dynamic_cast<RewardedAd*>(component.get())) scene().Destroy(*offer);
    reward.clear();
    engine::Label& price = need(PriceText, "PriceText");
    need(PriceIcon, "PriceIcon").object().SetActive(false);
    confirm.interactable = true;
    price.faceColor = PriceColour;
    need(BuyPopupText, "BuyPopupText").text = Translate::GetText(BuyText) + " ";
    need(WatchAdText, "WatchAdText").text.clear();
    price.text.clear();
}

void Menu::BuyCancel() {
    click();
    need(BuyPopup, "BuyPopup").SetActive(false);
    ResetBuyButton();
    // With the shop open the playfield stays blocked until the shop itself closes.
    if (!need(Shop, "Shop").object().activeInHierarchy()) runController().pointerTimeout = false;
    UpdateMenu();
}

}  // namespace holdfast
