/*
 * Fills the one purchase pop-up that different offers share and returns it to neutral. Message
 * text and confirm listeners accumulate, so a reset has to come between two offers.
 */
#include "ui/PurchasePopup.h"

#include <glm/vec4.hpp>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "services/RewardedAd.h"
#include "ui/ScreenPart.h"

namespace holdfast {

void PurchasePopup::openPopup() const {
    need(BuyPopup, "BuyPopup").SetActive(true);
}

void PurchasePopup::closePopup() const {
    need(BuyPopup, "BuyPopup").SetActive(false);
}

// Colours the price but leaves the confirm button alone: an unaffordable booster disables it,
// while an unaffordable world keeps it live to open the shop.
void PurchasePopup::showPrice(std::int64_t price, bool affordable) const {
    need(PriceIcon, "PriceIcon").object().SetActive(true);
    engine::Label& shown = need(PriceText, "PriceText");
    shown.text = std::to_string(price);
    shown.faceColor = affordable ? priceColour : unaffordableColour;
}

void PurchasePopup::appendMessage(const std::string& line) const {
    need(BuyPopupText, "BuyPopupText").text += line;
}

void PurchasePopup::reset(engine::Scene& scene, const std::string& opening) const {
    engine::Button& confirm = need(BtnBuyConfirm, "BtnBuyConfirm");
    confirm.object().SetActive(true);
    // Without this, one press would also run the handlers of earlier offers.
    confirm.onClick.removeAllListeners();
    // Menu::GetFreeCoins adds a video offer to this button each time it opens the pop-up.
    for (const auto& component : confirm.object().components())
        if (auto* offer = dynamic_cast<RewardedAd*>(component.get())) scene.Destroy(*offer);
    engine::Label& price = need(PriceText, "PriceText");
    need(PriceIcon, "PriceIcon").object().SetActive(false);
    // An unaffordable booster may have switched it off for the next offer too.
    confirm.interactable = true;
    price.faceColor = priceColour;
    need(BuyPopupText, "BuyPopupText").text = opening;
    need(WatchAdText, "WatchAdText").text.clear();
    price.text.clear();
}

}  // namespace holdfast
