#include "content/ShopScreenBuilder.h"

#include <array>
#include <string>

#include "content/ClickSound.h"
#include "content/EconomyTuning.h"
#include "content/PanelMaker.h"
#include "content/UiAnchors.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/MainScreen.h"
#include "ui/OverlayPanels.h"
#include "ui/PurchasePopup.h"
#include "ui/Shop.h"

namespace holdfast {

namespace {

using namespace uianchor;

// The balance and booster stock of the main screen stay visible above the shop.
constexpr float ShopTopMargin = 260.0f;

// Text ids of the labels, in the language tables.
namespace shopText {
constexpr int ShopTitle = 100;
constexpr int Cancel = 120;
constexpr int Price = 121;
constexpr int Boosters = 200;
constexpr std::array<int, Shop::BoosterCount> BoosterName{201, 203, 205};
constexpr std::array<int, Shop::BoosterCount> BoosterDescription{202, 204, 206};
constexpr int CoinPacks = 210;
constexpr std::array<int, Shop::CoinPackCount> PackName{211, 212, 213, 214, 215};
constexpr int PacksSwitchAdsOff = 216;
constexpr int FreeCoins = 217;
constexpr int Back = 218;
}  // namespace shopText

// A coin picture beside an amount.
void coinMark(PanelMaker& make, const std::string& name, engine::SceneObject& parent) {
    make.image(name, parent, make.at(name), make.colour("CoinGold")).picture = "coin";
}

void buildBoosters(PanelMaker& make, engine::SceneObject& shopPanel, const Shop& shop,
                   engine::Component& menu) {
    make.caption("ShopBoostersTitle", shopPanel, make.at("ShopBoostersTitle"),
                 make.fontAt("ShopBoostersTitle"), shopText::Boosters);
    for (int id = 0; id < Shop::BoosterCount; ++id) {
        const std::string name = "BtnBonus" + std::to_string(id);
        const auto index = static_cast<std::size_t>(id);
        engine::Button& button = make.plainButton(name, shopPanel, make.at(name), make.colour("BoosterFace"));
        button.onClick.bind(menu, "GetBonus", id);
        engine::SceneObject& face = button.object();
        make.caption(name + "Name", face, make.at(name + "Name"), make.fontAt(name + "Name"),
                     shopText::BoosterName[index]);
        make.caption(name + "Description", face, make.at(name + "Description"),
                     make.fontAt(name + "Description"), shopText::BoosterDescription[index]);
        make.label(name + "Price", face, make.at(name + "Price"), make.fontAt(name + "Price"),
                   std::to_string(shop.BonusPrice));
        coinMark(make, name + "Coin", face);
        make.boosterIcon(name + "Icon", face, make.at(name + "Icon"), id);
    }
}

void buildCoinPacks(PanelMaker& make, engine::SceneObject& shopPanel, Shop& shop) {
    make.caption("ShopCoinsTitle", shopPanel, make.at("ShopCoinsTitle"), make.fontAt("ShopCoinsTitle"),
                 shopText::CoinPacks);
    for (int id = 0; id < Shop::CoinPackCount; ++id) {
        const std::string name = "BtnCoins" + std::to_string(id);
        const auto index = static_cast<std::size_t>(id);
        engine::Button& button = make.plainButton(name, shopPanel, make.at(name), make.colour("PackFace"));
        button.onClick.bind(shop, "BuyCoins", id);
        engine::SceneObject& face = button.object();
        make.caption(name + "Name", face, make.at(name + "Name"), make.fontAt(name + "Name"),
                     shopText::PackName[index])
            .alignment = engine::TextAlignment::Left;
        const std::optional<Shop::CoinPack> pack = shop.coinPack(id);
        make.label(name + "Amount", face, make.at(name + "Amount"), make.fontAt(name + "Amount"),
                   std::to_string(pack ? pack->coins : 0))
            .alignment = engine::TextAlignment::Right;
        coinMark(make, name + "Coin", face);
    }
    make.caption("ShopCoinsNote", shopPanel, make.at("ShopCoinsNote"), make.fontAt("ShopCoinsNote"),
                 shopText::PacksSwitchAdsOff);
}

void buildFreeCoins(PanelMaker& make, engine::SceneObject& shopPanel, Shop& shop, engine::Component& menu) {
    engine::Button& button = make.plainButton("FreeCoinsButton", shopPanel, make.at("FreeCoinsButton"));
    button.onClick.bind(menu, "GetFreeCoins");
    shop.FreeCoinsButton = &button;
    engine::SceneObject& face = button.object();
    make.caption("FreeCoinsCaption", face, make.at("FreeCoinsCaption"), make.fontAt("FreeCoinsCaption"),
                 shopText::FreeCoins);
    engine::Image& videoMark =
        make.image("FreeCoinsAd", face, make.at("FreeCoinsAd"), make.colour("VideoRed"));
    videoMark.picture = "circle";
    videoMark.raycastTarget = false;
    make.label("FreeCoinsAdSign", videoMark.object(), make.at("FreeCoinsAdSign"),
               make.fontAt("FreeCoinsAdSign"), "\u25B6");
    shop.FreeCoinsAd = &videoMark;
    shop.FreeCoinsText =
        &make.label("FreeCoinsText", face, make.at("FreeCoinsText"), make.fontAt("FreeCoinsText"));
    shop.FreeCoinsText->alignment = engine::TextAlignment::Right;
}

engine::SceneObject& buildShopPanel(PanelMaker& make, engine::SceneObject& canvas, engine::Component& menu,
                                    OverlayPanels& panels, const EconomyTuning& economy) {
    engine::SceneObject& shopPanel = make.modalPanel("ShopPanel", canvas, make.colour("Backdrop"));
    auto& layout = shopPanel.RequireComponent<engine::RectTransform>();
    layout.pivot = {0.5f, 0.0f};
    layout.sizeDelta = {0.0f, -ShopTopMargin};
    Shop& shop = shopPanel.AddComponent<Shop>();
    economy.applyTo(shop);
    panels.Shop = &shop;
    make.caption("ShopTitle", shopPanel, make.at("ShopTitle"), make.fontAt("ShopTitle"), shopText::ShopTitle);
    buildBoosters(make, shopPanel, shop, menu);
    buildCoinPacks(make, shopPanel, shop);
    buildFreeCoins(make, shopPanel, shop, menu);
    // Beside the free coins, over a spot of the main screen where nothing acts: a second tap of a
    // double tap on Shop or on this button meets no button and no start block.
    make.button("BtnShopReturn", shopPanel, make.at("BtnShopReturn"), shopText::Back,
                make.colour("QuietButtonFace"))
        .onClick.bind(shop, "BtnReturn");
    shopPanel.SetActive(false);  // opened by the menu's OpenShop
    return shopPanel;
}

void buildPopup(PanelMaker& make, engine::SceneObject& canvas, engine::Component& menu,
                PurchasePopup& shown) {
    engine::SceneObject& popup = make.modalPanel("BuyPopup", canvas, make.colour("PopupDim"));
    shown.BuyPopup = &popup;
    // At the top of the screen, where the main screen and the shop have no button between the
    // carousel's arrows: after the first tap of a double tap confirms or cancels, the second lands on
    // a caption, never on a coin pack, a booster, an arrow or the unlock button. Everything that acts
    // there is pinned to the top or lies further out, so this holds in every window shape.
    engine::SceneObject& dialog =
        make.image("BuyDialog", popup, make.at("BuyDialog"), make.colour("DialogFace")).object();
    dialog.GetComponent<engine::Image>()->picture = "roundedRect";

    engine::Text& message =
        make.text("BuyPopupText", dialog, make.at("BuyPopupText"), make.fontAt("BuyPopupText"));
    message.color = make.colour("Ink");
    shown.BuyPopupText = &message;

    shown.BtnBuyConfirm =
        &make.plainButton("BtnBuyConfirm", dialog, make.at("BtnBuyConfirm"), make.colour("ConfirmFace"));
    ClickSound::bindTo(*shown.BtnBuyConfirm);
    engine::SceneObject& confirm = shown.BtnBuyConfirm->object();
    shown.PriceText = &make.label("PriceText", confirm, make.at("PriceText"), make.fontAt("PriceText"));
    shown.priceColour = make.colour("Ink");
    shown.unaffordableColour = make.colour("UnaffordablePrice");
    shown.PriceText->faceColor = shown.priceColour;
    shown.PriceIcon = &make.image("PriceIcon", confirm, make.at("PriceIcon"), make.colour("CoinGold"));
    shown.PriceIcon->picture = "coin";
    shown.PriceIcon->raycastTarget = false;
    // The price's caption comes and goes with the coin, above the confirm button.
    make.caption("PriceCaption", shown.PriceIcon->object(), make.at("PriceCaption"),
                 make.fontAt("PriceCaption"), shopText::Price)
        .faceColor = make.colour("Ink");
    shown.WatchAdText =
        &make.label("WatchAdText", confirm, make.at("WatchAdText"), make.fontAt("WatchAdText"));
    shown.WatchAdText->faceColor = make.colour("Ink");

    make.button("BtnBuyCancel", dialog, make.at("BtnBuyCancel"), shopText::Cancel,
                make.colour("QuietButtonFace"))
        .onClick.bind(menu, "BuyCancel");
    popup.SetActive(false);  // opened by the menu's purchase operations
}

}  // namespace

void ShopScreenBuilder::build(engine::Scene& scene, engine::SceneObject& canvas, engine::Component& menu,
                              OverlayPanels& panels, PurchasePopup& popup, const MainScreen& mainScreen) {
    if (mainScreen.AddMoney == nullptr)
        throw engine::Fault("the shop needs the menu's coin-change label (AddMoney)");
    if (scene.services().resources == nullptr) throw engine::Fault("the shop needs the game's economy");
    const EconomyTuning economy = EconomyTuning::read(*scene.services().resources);
    PanelMaker make(scene);
    buildShopPanel(make, canvas, menu, panels, economy);
    // Built after the shop, so the pop-up draws over it: boosters are bought from the shop.
    buildPopup(make, canvas, menu, popup);
}

}  // namespace holdfast
