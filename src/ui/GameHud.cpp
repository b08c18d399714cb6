/*
 * Writes run values and booster stock into the in-game widgets, turning them into text on the way.
 * It keeps no copy, so the display is as old as the last call: stock changes need showBoosterStock
 * again, while showRun covers the moving figures.
 */
#include "ui/GameHud.h"

#include "base/NumberFormat.h"
#include "persistence/Profile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/ScreenPart.h"

namespace holdfast {

void GameHud::showBoosterStock(const Profile& profile) const {
    need(txtExtract, "txtExtract").text = formatStock(profile.ExtractionBoost);
    need(txtShield, "txtShield").text = formatStock(profile.Shield);
    need(txtWpnSlow, "txtWpnSlow").text = formatStock(profile.WeaponSlower);
}

void GameHud::showRun(int score, int resource, float clockFill, Duration extract, Duration weapon,
                      bool shield) const {
    need(timeExtract, "timeExtract").text = formatBoosterTime(extract);
    need(timeWpnSlow, "timeWpnSlow").text = formatBoosterTime(weapon);
    // Set from the flag on each call, so the button becomes pressable again with the first call
    // after the shield is gone.
    need(btnShield, "btnShield").interactable = !shield;
    need(Score, "Score").text = std::to_string(score);
    need(_Resources, "_Resources").text = formatResources(resource);
    need(Clock, "Clock").fillAmount = clockFill;
}

void GameHud::showEvent(const std::string& caption, Duration timer) const {
    need(EventName, "EventName").text = caption;
    need(EventTimer, "EventTimer").text = formatEventTime(timer);
}

}  // namespace holdfast
