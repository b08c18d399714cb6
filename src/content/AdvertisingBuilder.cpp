#include "content/AdvertisingBuilder.h"

#include <string>

#include "content/AdvertisingOverlay.h"
#include "content/ClickSound.h"
#include "content/PanelMaker.h"
#include "content/UiAnchors.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "services/BannerAdScript.h"
#include "services/InterstitialAdsScript.h"
#include "services/RewardedAd.h"
#include "ui/GameOverScreen.h"

namespace holdfast {

namespace {

using namespace uianchor;

// The strip a phone banner takes along the bottom of a portrait screen, in canvas units.
// What stands in for an advertiser's content; it is the service's view, not one of the game's texts.
constexpr const char* TestAdvertisement = "Test advertisement";

template <class Component>
Component& ensureComponent(engine::SceneObject& object) {
    if (auto* found = object.GetComponent<Component>()) return *found;
    return object.AddComponent<Component>();
}

// A root object drawn on its own canvas, over the game's.
engine::SceneObject& ownCanvas(engine::Scene& scene, const std::string& name, int sortOrder) {
    engine::SceneObject& root = scene.CreateObject(name);
    root.AddComponent<engine::Canvas>().sortOrder = sortOrder;
    root.AddComponent<engine::RectTransform>().fillParent();
    return root;
}

engine::SceneObject& buildBanner(engine::Scene& scene, PanelMaker& make) {
    engine::SceneObject& banner = ownCanvas(scene, "AdBanner", AdvertisingBuilder::BannerSortOrder);
    // The strip leaves presses to the game beneath: the menus keep their buttons clear of it anyway.
    engine::Image& strip =
        make.image("AdBannerStrip", banner, make.at("AdBannerStrip"), make.colour("BannerFace"));
    strip.raycastTarget = false;
    make.label("AdBannerText", strip.object(), make.at("AdBannerText"), make.fontAt("AdBannerText"),
               TestAdvertisement)
        .faceColor = make.colour("Ink");
    banner.SetActive(false);
    return banner;
}

engine::SceneObject& buildFullScreen(engine::Scene& scene, PanelMaker& make, AdvertisingOverlay& overlay) {
    engine::SceneObject& shown = ownCanvas(scene, "AdOverlay", AdvertisingBuilder::OverlaySortOrder);
    // Its backdrop takes every press: nothing of the game is touched while an advertisement runs.
    shown.AddComponent<engine::Image>().color = make.colour("AdBackdrop");
    shown.AddComponent<engine::ModalPanel>();
    make.label("AdOverlayTitle", shown, make.at("AdOverlayTitle"), make.fontAt("AdOverlayTitle"),
               TestAdvertisement);
    overlay.placement = &make.label("AdPlacement", shown, make.at("AdPlacement"), make.fontAt("AdPlacement"));
    overlay.countdown =
        &make.label("AdCountdown", shown, make.at("AdCountdown"), make.fontAt("AdCountdown") * 2.5f);
    engine::Button& close =
        make.plainButton("BtnAdClose", shown, make.at("BtnAdClose"), make.colour("QuietButtonFace"));
    make.label("BtnAdCloseLabel", close.object(), make.at("BtnAdCloseLabel"), make.fontAt("BtnAdCloseLabel"),
               "\u2715");
    ClickSound::bindTo(close);
    close.onClick.bind(overlay, "Close");
    shown.SetActive(false);
    return shown;
}

}  // namespace

void AdvertisingBuilder::build(engine::Scene& scene, engine::Component& menu,
                               const GameOverScreen& gameOver) {
    if (gameOver.GameOverRetry == nullptr)
        throw engine::Fault("the rewarded advertisement needs the menu's retry button (GameOverRetry)");
    ensureComponent<BannerAdScript>(menu.object());
    ensureComponent<InterstitialAdsScript>(menu.object());
    // After the button's own binding, which names the "Revive" reward before the video is asked for.
    ensureComponent<RewardedAd>(gameOver.GameOverRetry->object());

    PanelMaker make(scene);
    auto& overlay = scene.CreateObject("Advertising").AddComponent<AdvertisingOverlay>();
    overlay.banner = &buildBanner(scene, make);
    overlay.fullScreen = &buildFullScreen(scene, make, overlay);
}

}  // namespace holdfast
