#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace engine {
class AdvertisingClient;
}

namespace holdfast {

// The banner at the bottom of the menu screens. It waits for the advertising client to initialise,
// stays away during a run and the first launch, and is never shown once the player has switched
// the ads off with a coin pack.
struct BannerAdScript : engine::ComponentOf<BannerAdScript> {
    static constexpr const char* TypeName = "BannerAdScript";
    // How often the banner looks again whether the client has initialised.
    static constexpr float InitialisePollSeconds = 0.5f;

    std::string placementId = "banner";
    bool testMode = false;  // a scene flag that nothing reads

    // Scene start: the banner goes to the bottom centre and shows once the client is up.
    void Start() override;

    // Shows the banner once the client is up, unless a run is on or the ads are off.
    void ShowBanner();
    // Hides the banner without destroying it.
    void HideBanner();
    engine::Routine ShowBannerWhenInitialized();

    const engine::OperationTable& operations() const override;

private:
    engine::AdvertisingClient* client() const;
};

}  // namespace holdfast
