/*
 * Puts the profile's balance and stock, the shown world's labels and the unlock offer into the
 * main screen's widgets. The functions hold no state and decide nothing about ownership or prices;
 * the caller passes those in and calls again after a change.
 */
#include "ui/MainScreen.h"

#include <algorithm>

#include "base/NumberFormat.h"
#include "persistence/Profile.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/ScreenPart.h"

namespace holdfast {

void MainScreen::showBalance(const Profile& profile) const {
    need(Money, "Money").text = formatCoins(profile.Money);
}

void MainScreen::showStock(const Profile& profile) const {
    need(ExtractCount, "ExtractCount").text = formatStock(profile.ExtractionBoost);
    need(ShieldCount, "ShieldCount").text = formatStock(profile.Shield);
    need(SlowerCount, "SlowerCount").text = formatStock(profile.WeaponSlower);
}

void MainScreen::showBestScore(const std::string& caption) const {
    need(BestScore, "BestScore").text = caption;
}

void MainScreen::showWorld(bool owned, const std::string& bestCaption, const std::string& instruction,
                           const std::string& name) const {
    engine::Label& best = need(BestScore, "BestScore");
    best.text = bestCaption;
    // The best score and the lock are opposites: exactly one of the two objects is set active.
    best.object().SetActive(owned);
    need(Lock, "Lock").object().SetActive(!owned);
    need(Instruction, "Instruction").text = instruction;
    need(ThemeName, "ThemeName").text = name;
}

void MainScreen::showCoinChange(const std::string& change, glm::vec4 colour) const {
    engine::Label& floating = need(AddMoney, "AddMoney");
    floating.faceColor = colour;
    floating.text = change;
    // Colour and text are set before the trigger, so the fade starts with the new change already
    // in place.
    floating.object().RequireComponent<engine::Animator>().SetTrigger("Fade");
}

void MainScreen::showUnlock(std::int32_t price, bool affordable) const {
    if (BtnUnlock == nullptr) return;
    // A button without an Image keeps its look; the price below is still written.
    if (engine::Image* face = BtnUnlock->object().GetComponent<engine::Image>())
        face->color = affordable ? unlockFace : unlockShortFace;
    engine::Label& shown = need(UnlockPrice, "UnlockPrice");
    // A negative price is raised to 0 before the cast, since -1 as unsigned would read 4294967295.
    shown.text = formatCoins(static_cast<std::uint32_t>(std::max(price, 0)));
    shown.faceColor = affordable ? unlockPriceColour : unlockShortPriceColour;
}

void MainScreen::setArrowsEnabled(bool enabled) const {
    need(BtnNextTheme, "BtnNextTheme").interactable = enabled;
    need(BtnPreviousTheme, "BtnPreviousTheme").interactable = enabled;
}

}  // namespace holdfast
