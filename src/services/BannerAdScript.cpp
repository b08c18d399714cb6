#include "services/BannerAdScript.h"

#include "persistence/Params.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/services/AdvertisingClient.h"
#include "ui/Menu.h"

namespace holdfast {

engine::AdvertisingClient* BannerAdScript::client() const {
    return scene().services().advertising;
}

void BannerAdScript::Start() {
    if (engine::AdvertisingClient* advertising = client())
        advertising->setBannerPosition(engine::AdvertisingClient::BannerPosition::BottomCenter);
    StartCoroutine("ShowBannerWhenInitialized");
}

void BannerAdScript::ShowBanner() {
    StartCoroutine("ShowBannerWhenInitialized");
}

void BannerAdScript::HideBanner() {
    if (engine::AdvertisingClient* advertising = client()) advertising->hideBanner();
}

engine::Routine BannerAdScript::ShowBannerWhenInitialized() {
    // Without a client (a scene with no advertising) there is never a banner to show.
    if (client() == nullptr) co_return;
    while (!client()->isInitialised()) co_await engine::WaitForSeconds{InitialisePollSeconds};
    // A run, or the first launch with its tutorial, keeps the screen free of banners.
    const bool inRun = Menu::Instance != nullptr && Menu::Instance->isInGame;
    if (inRun || Params::profile.first) co_return;
    if (Params::profile.hasAds) client()->showBanner(placementId);
}

const engine::OperationTable& BannerAdScript::operations() const {
    static const engine::OperationTable table =
        engine::OperationsOf<BannerAdScript>()
            .op("ShowBanner", &BannerAdScript::ShowBanner)
            .op("HideBanner", &BannerAdScript::HideBanner)
            .routine("ShowBannerWhenInitialized", &BannerAdScript::ShowBannerWhenInitialized);
    return table;
}

}  // namespace holdfast
