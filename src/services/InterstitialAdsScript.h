#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace holdfast {

// The full-screen advertisement the menu asks for on some returns from a run. One that is not ready
// is remembered in the menu's shouldAdShow, so the next return tries again whatever the run count.
struct InterstitialAdsScript : engine::ComponentOf<InterstitialAdsScript> {
    static constexpr const char* TypeName = "InterstitialAdsScript";

    std::string myPlacementId = "video";

    // Shows the interstitial if the ads are on and one is ready; otherwise notes the miss.
    void ShowInterstitialAd();
    // The advertising client has an advertisement on screen.
    bool IsShowing() const;

    const engine::OperationTable& operations() const override;
};

}  // namespace holdfast
