/*
 * Follows coins through the shop: spent on boosters through the purchase pop-up, and gained from
 * coin packs. Booster tests set the balance, open the shop, press a booster and then Confirm or
 * Cancel, and compare balance, stock, texts and sounds. Pack tests mostly call the shop directly
 * and also look at what a pack does to advertising. The balance has to be set before the booster
 * is pressed, because the pop-up judges the price against it on opening; confirming judges it a
 * second time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ShopScreensFixture.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

namespace {

using holdfast::Profile;

// Red marks a price the player cannot pay and also the amount just spent; an affordable price is
// black.
const glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 Black{0.0f, 0.0f, 0.0f, 1.0f};

class ShopPurchaseTest : public shoptest::ShopScreensFixture {};

// --- boosters ---

struct PurchaseBoosterCase {
    const char* name;
    int id;
    // A pointer to the profile's counter lets one test body read whichever stock the case is
    // about.
    std::uint32_t Profile::*stock;
    int nameText;
    friend void PrintTo(const PurchaseBoosterCase& c, std::ostream* out) { *out << c.name; }
};

class ShopBoosterTest : public ShopPurchaseTest, public ::testing::WithParamInterface<PurchaseBoosterCase> {};

TEST_P(ShopBoosterTest, FiveHundredCoinsBuyOneBoosterDownToZero) {
    const PurchaseBoosterCase& c = GetParam();
    // The balance equals the price, the lowest amount that may still confirm: 500 - 500 leaves 0.
    profile().Money = 500;
    openShopWhenAdsAreReady();
    // The stock is read and not assumed to be zero, since an untouched profile already holds one
    // Shield.
    const std::uint32_t stockBefore = profile().*c.stock;

    ASSERT_TRUE(click("BtnBonus" + std::to_string(c.id)));
    EXPECT_TRUE(shown("BuyPopup"));
    EXPECT_EQ(menu->BuyPopupText->text, text(18) + " " + text(c.nameText));
    EXPECT_EQ(menu->PriceText->text, "500");
    EXPECT_EQ(menu->PriceText->faceColor, Black);
    EXPECT_TRUE(shown("PriceIcon"));
    EXPECT_TRUE(game->pointerTimeout);

    ASSERT_TRUE(click("BtnBuyConfirm"));
    EXPECT_EQ(profile().Money, 0u);
    EXPECT_EQ(profile().*c.stock, stockBefore + 1);
    EXPECT_EQ(menu->AddMoney->text, "- 500");
    EXPECT_EQ(menu->AddMoney->faceColor, Red);
    EXPECT_TRUE(menu->AddMoney->object().GetComponent<engine::Animator>()->isTriggerSet("Fade"));
    EXPECT_FALSE(shown("BuyPopup"));
    EXPECT_EQ(menu->Money->text, "0");
    EXPECT_TRUE(game->pointerTimeout) << "the shop is still open over the playfield";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"UICLICK", "UICLICK", "UICLICK", "get1"}))
        << "the shop, the booster and the confirmation click";
}

INSTANTIATE_TEST_SUITE_P(
    Boosters, ShopBoosterTest,
    ::testing::Values(PurchaseBoosterCase{"ExtractionBoost", 0, &Profile::ExtractionBoost, 12},
                      PurchaseBoosterCase{"Shield", 1, &Profile::Shield, 13},
                      PurchaseBoosterCase{"WeaponSlower", 2, &Profile::WeaponSlower, 14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopPurchaseTest, ABalanceBelowThePriceCannotConfirmAndSpendsNothing) {
    // One coin short of 500, so Confirm is not interactable and the fixture's click returns false
    // without pressing it.
    profile().Money = 499;
    openShopWhenAdsAreReady();
    ASSERT_TRUE(click("BtnBonus1"));
    EXPECT_EQ(menu->PriceText->faceColor, Red);
    EXPECT_FALSE(click("BtnBuyConfirm"));
    ASSERT_TRUE(click("BtnBuyCancel"));
    EXPECT_EQ(profile().Money, 499u);
    EXPECT_EQ(profile().Shield, 1u);
    EXPECT_FALSE(shown("BuyPopup"));
    EXPECT_EQ(menu->PriceText->faceColor, Black) << "the next opening starts neutral";
    EXPECT_EQ(menu->PriceText->text, "");
    EXPECT_FALSE(shown("PriceIcon"));
    // Every booster shares this button, so Cancel must leave it usable again after an opening that
    // disabled it.
    EXPECT_TRUE(menu->BtnBuyConfirm->interactable);
}

// Coins can go between the opening and the confirmation (a world bought in the meantime, a scene
// with another price): the purchase then spends nothing and grants nothing.
class BalanceFellTest : public ShopPurchaseTest, public ::testing::WithParamInterface<std::uint32_t> {};

// The pop-up opens with 500 coins, which enables Confirm, and the balance drops only afterwards.
// The press therefore goes through, and the purchase has to compare balance and price again.
// Without that, an unsigned 32-bit 499 - 500 would become 4294967295 coins.
TEST_P(BalanceFellTest, ABalanceBelowThePriceAtConfirmationBuysNothingAndNeverWraps) {
    profile().Money = 500;
    openShopWhenAdsAreReady();
    ASSERT_TRUE(click("BtnBonus2"));
    profile().Money = GetParam();

    ASSERT_TRUE(click("BtnBuyConfirm"));
    EXPECT_EQ(profile().Money, GetParam());
    EXPECT_EQ(profile().WeaponSlower, 0u);
    EXPECT_FALSE(shown("BuyPopup"));
    EXPECT_EQ(menu->AddMoney->text, "") << "no coins left the balance";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"UICLICK", "UICLICK", "UICLICK"})) << "no purchase sound";
}

INSTANTIATE_TEST_SUITE_P(Balances, BalanceFellTest, ::testing::Values(0u, 499u));

TEST_F(ShopPurchaseTest, TheSceneChoosesTheBoosterPrice) {
    profile().Money = 120;
    // With 120 coins a price of 500 could not be confirmed, so the purchase succeeds only if the
    // scene's 100 is used, leaving 20.
    shop().BonusPrice = 100;
    openShopWhenAdsAreReady();
    ASSERT_TRUE(click("BtnBonus0"));
    EXPECT_EQ(menu->PriceText->text, "100");
    ASSERT_TRUE(click("BtnBuyConfirm"));
    EXPECT_EQ(profile().Money, 20u);
    EXPECT_EQ(menu->AddMoney->text, "- 100");
}

TEST_F(ShopPurchaseTest, EachOpeningBindsOnlyItsOwnConfirmation) {
    // The coins would pay for two boosters, so a confirmation left over from the cancelled opening
    // would show up as a second purchase and not merely fail for lack of money.
    profile().Money = 1000;
    openShopWhenAdsAreReady();
    ASSERT_TRUE(click("BtnBonus0"));
    ASSERT_TRUE(click("BtnBuyCancel"));
    ASSERT_TRUE(click("BtnBonus2"));
    ASSERT_TRUE(click("BtnBuyConfirm"));
    EXPECT_EQ(profile().Money, 500u);
    EXPECT_EQ(profile().ExtractionBoost, 0u);
    EXPECT_EQ(profile().WeaponSlower, 1u);
}

// --- coin packs ---

struct PackCase {
    const char* name;
    int id;
    std::uint32_t coins;
    std::vector<std::string> effects;  // before the pop-up's closing click
    friend void PrintTo(const PackCase& c, std::ostream* out) { *out << c.name; }
};

class CoinPackTest : public ShopPurchaseTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(CoinPackTest, APackCountsItsCoinsInAndSwitchesTheAdsOffForGood) {
    const PackCase& c = GetParam();
    profile().Money = 10;
    profile().MoneyBought = 5;
    openShopWhenAdsAreReady();

    // The direct call also reaches ids that have no button, such as 5 and -1.
    shop().BuyCoins(c.id);
    EXPECT_FALSE(profile().hasAds);
    EXPECT_EQ(profile().MoneyBought, 5 + c.coins);
    EXPECT_EQ(menu->AddMoney->text, "+ " + std::to_string(c.coins));
    std::vector<std::string> expected = c.effects;
    expected.push_back("UICLICK");
    EXPECT_EQ(sounds(), expected);

    // The gain is announced at once, but the balance is checked a second later because the coins
    // are counted in over time. For Handful, 10 + 2500 ends at 2510.
    wait(1.0);
    EXPECT_EQ(profile().Money, 10 + c.coins);
    EXPECT_TRUE(shown("ShopPanel")) << "the shop stays open for more";
}

// The first two packs play win1 and the larger ones win3. Ids outside 0 to 4 add no coins and play
// no win sound.
INSTANTIATE_TEST_SUITE_P(
    Packs, CoinPackTest,
    ::testing::Values(PackCase{"Handful", 0, 2500, {"win1"}}, PackCase{"Pouch", 1, 6000, {"win1"}},
                      PackCase{"Bag", 2, 15000, {"win3"}}, PackCase{"Chest", 3, 40000, {"win3"}},
                      PackCase{"Treasure", 4, 100000, {"win3"}}, PackCase{"PastTheLast", 5, 0, {}},
                      PackCase{"Negative", -1, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopPurchaseTest, TheCoinPackButtonsBuyTheirOwnPack) {
    openShopWhenAdsAreReady();
    ASSERT_TRUE(click("BtnCoins3"));
    EXPECT_EQ(menu->AddMoney->text, "+ 40000");
}

TEST_F(ShopPurchaseTest, AfterAPackNoInterstitialAndNoBannerOnceTheShownOneIsHidden) {
    startMenu();
    wait(AdsReadySeconds);
    ASSERT_TRUE(ads.isBannerShowing());
    // Two finished runs come before the purchase, so that the third run is the one that would
    // bring an interstitial.
    for (int run = 1; run <= 2; ++run) {
        playRun(run, 0);
        menu->ReturnToMenu();
        wait(1.0);
    }
    menu->OpenShop();
    shop().BuyCoins(0);
    EXPECT_TRUE(ads.isBannerShowing()) << "the banner on screen stays until the next run hides it";
    menu->CloseShop();
    // Clearing here limits the later event checks to the third run: its only banner event may be
    // the hide, with no new show after it.
    events.clear();

    playRun(3, 0);  // a third run, after which an interstitial would be due
    menu->ReturnToMenu();
    wait(1.0);
    EXPECT_FALSE(ads.isShowing());
    EXPECT_TRUE(eventsOf("ad").empty());
    EXPECT_EQ(bannerEvents(), std::vector<std::string>{"hide"});
    EXPECT_FALSE(menu->shouldAdShow) << "an interstitial switched off is not owed";
}

TEST_F(ShopPurchaseTest, TheReturnButtonClosesTheShop) {
    openShopWhenAdsAreReady();
    ASSERT_TRUE(click("BtnShopReturn"));
    EXPECT_FALSE(shown("ShopPanel"));
    EXPECT_FALSE(game->pointerTimeout);
}

}  // namespace
