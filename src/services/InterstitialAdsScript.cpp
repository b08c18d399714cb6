/*
 * Tries to show a full-screen advertisement and leaves the outcome in the menu's shouldAdShow, the
 * one piece of state shared with the menu. The client is looked up in the scene's services at each
 * call, and a missing one counts as not ready.
 */
#include "services/InterstitialAdsScript.h"

#include "persistence/Params.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/services/AdvertisingClient.h"
#include "platform/system/Log.h"
#include "ui/Menu.h"

namespace holdfast {

void InterstitialAdsScript::ShowInterstitialAd() {
    // Each attempt is noted, shown or not, so a session's log tells when one was due.
    engine::Log::line("InterstitialAdsScript.ShowInterstitialAd()");
    // With the ads off the flag keeps whatever value it had.
    if (!Params::profile.hasAds) return;
    // Checked before the show because both outcomes below write to the menu.
    if (Menu::Instance == nullptr) throw engine::Fault("no menu to note the interstitial in");
    engine::AdvertisingClient* client = scene().services().advertising;
    if (client != nullptr && client->isReady(myPlacementId)) {
        client->show(myPlacementId);
        Menu::Instance->shouldAdShow = false;
        return;
    }
    Menu::Instance->shouldAdShow = true;
}

bool InterstitialAdsScript::IsShowing() const {
    const engine::AdvertisingClient* client = scene().services().advertising;
    return client != nullptr && client->isShowing();
}

const engine::OperationTable& InterstitialAdsScript::operations() const {
    static const engine::OperationTable table = engine::OperationsOf<InterstitialAdsScript>().op(
        "ShowInterstitialAd", &InterstitialAdsScript::ShowInterstitialAd);
    return table;
}

}  // namespace holdfast
