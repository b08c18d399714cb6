/*
 * Shows and hides the overlay panels by switching their scene objects. Opening a panel does not
 * raise the dead zone; the caller switches that separately.
 */
#include "ui/OverlayPanels.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Toggle.h"
#include "ui/Options.h"
#include "ui/ScreenPart.h"
#include "ui/Shop.h"

namespace holdfast {

void OverlayPanels::closeAtStart() const {
    if (Shop != nullptr) Shop->object().SetActive(false);
    if (Options != nullptr) Options->object().SetActive(false);
    need(_Credits, "_Credits").SetActive(false);
}

void OverlayPanels::showDeadZone(bool shown) const {
    need(DeadZone, "DeadZone").SetActive(shown);
}

void OverlayPanels::showShop(bool shown) const {
    need(Shop, "Shop").object().SetActive(shown);
}

// On closing, privacyAccepted is ignored and the toggle keeps its state.
void OverlayPanels::showOptions(bool shown, bool privacyAccepted) const {
    // Set before the panel shows, so the toggle never appears in a stale state.
    if (shown) need(togglePrivacyPolicy, "togglePrivacyPolicy").setIsOn(privacyAccepted);
    need(Options, "Options").object().SetActive(shown);
}

void OverlayPanels::showCredits(bool shown) const {
    need(_Credits, "_Credits").SetActive(shown);
}

bool OverlayPanels::shopOpen() const {
    // Asks for the state in the hierarchy, so a shop under an inactive parent counts as closed.
    // Menu::BuyCancel relies on this to decide whether to unblock touches.
    return need(Shop, "Shop").object().activeInHierarchy();
}

}  // namespace holdfast
