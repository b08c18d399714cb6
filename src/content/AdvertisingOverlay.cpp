/*
 * Mirrors the local advertising client's state onto the scene. Update looks the client up afresh,
 * switches the banner and the full-screen view on or off, and fills the labels only while an
 * advertisement is shown. Close works the other way: it only tells the client, and the view goes
 * once an Update finds no advertisement.
 */
#include "content/AdvertisingOverlay.h"

#include <cmath>
#include <string>

#include "platform/scene/CloneMap.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/services/LocalAdvertisingClient.h"
#include "platform/ui/Label.h"

namespace holdfast {

engine::LocalAdvertisingClient* AdvertisingOverlay::client() const {
    // The cast gives null both for a missing service and for another kind of client, so callers
    // test one pointer.
    return dynamic_cast<engine::LocalAdvertisingClient*>(scene().services().advertising);
}

void AdvertisingOverlay::Update() {
    const engine::LocalAdvertisingClient* local = client();
    if (banner != nullptr) banner->SetActive(local != nullptr && local->isBannerShowing());
    const auto shown = local != nullptr ? local->shownAd() : std::nullopt;
    if (fullScreen != nullptr) fullScreen->SetActive(shown.has_value());
    if (!shown) return;
    if (placement != nullptr) placement->text = shown->placement;
    if (countdown != nullptr)
        countdown->text = std::to_string(static_cast<int>(std::ceil(shown->secondsLeft)));
}

void AdvertisingOverlay::Close() {
    if (engine::LocalAdvertisingClient* local = client()) local->closeShownAd();
}

// A new reference field needs its own line here.
void AdvertisingOverlay::remap(const engine::CloneMap& map) {
    banner = map.map(banner);
    fullScreen = map.map(fullScreen);
    placement = map.map(placement);
    countdown = map.map(countdown);
}

const engine::OperationTable& AdvertisingOverlay::operations() const {
    static const engine::OperationTable table =
        engine::OperationsOf<AdvertisingOverlay>().op("Close", &AdvertisingOverlay::Close);
    return table;
}

}  // namespace holdfast
