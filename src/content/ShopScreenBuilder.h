#pragma once

namespace engine {
class Component;
class Scene;
class SceneObject;
}  // namespace engine

namespace holdfast {

struct MainScreen;
struct OverlayPanels;
struct PurchasePopup;

// The shop panel ("ShopPanel", with the Shop component) and the menu's purchase pop-up
// ("BuyPopup"), wired into the menu. The shop sells the three boosters (BtnBonus0-BtnBonus2, each
// opening the pop-up through the menu's GetBonus), the coin packs (BtnCoins0-BtnCoins4, the shop's
// BuyCoins) and the free coins (FreeCoinsButton, the menu's GetFreeCoins, with its video mark
// FreeCoinsAd and countdown FreeCoinsText); BtnShopReturn closes it. The pop-up holds BuyPopupText,
// BtnBuyConfirm (with PriceText, PriceIcon and WatchAdText on it) and BtnBuyCancel (the menu's
// BuyCancel). Both start hidden. The shop leaves the top of the screen free, so the balance stays in
// view; the pop-up's dialog sits there, its buttons clear of every button beneath.
class ShopScreenBuilder {
public:
    // Builds both under `canvas`, drawn over what the canvas holds so far. The shop goes into the
    // menu's panels and the pop-up's widgets into its pop-up; the buttons call the operations of
    // `menu`. The main screen must already have its coin-change label (AddMoney), which purchases
    // animate.
    static void build(engine::Scene& scene, engine::SceneObject& canvas, engine::Component& menu,
                      OverlayPanels& panels, PurchasePopup& popup, const MainScreen& mainScreen);
};

}  // namespace holdfast
