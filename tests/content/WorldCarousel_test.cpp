/*
 * Checks the world carousel of the main screen: browsing with the arrows, the loading bar, and
 * buying a locked world. Each test picks the owned worlds and the one shown, starts the real
 * scene, then acts through button clicks or by calling the menu directly. Results are read from
 * the menu, the profile and the event log, since one change of world has to keep all of them in
 * step. Money and prices are set after the start and before the browse or pop-up that displays
 * them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/SceneFixture.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/render/DirectionalLight.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLookup.h"
#include "playfield/Generation.h"
#include "ui/Menu.h"

namespace contenttest {
namespace {

using holdfast::Params;
using holdfast::ThemeEnum;
using holdfast::Translate;

const glm::vec4 Black{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr double ArrowRestSeconds = 0.2;  // the arrows are back and the loading bar is full

ThemeEnum world(int index) {
    return static_cast<ThemeEnum>(index);
}

// The real scene with a returning player who owns some worlds and is on one of them.
class CarouselTest : public SceneFixture {
protected:
    // The order matters: returningPlayerOn() opens every world, so ownership is cleared after it
    // and then granted from the list. All of it comes before build(), so the scene starts with the
    // final profile.
    void startOwning(std::initializer_list<int> owned, int shown) {
        returningPlayerOn(world(shown));
        auto& ownership = Params::profile.hasTheme();
        ownership.assign(ownership.size(), false);
        for (const int index : owned) ownership.at(static_cast<std::size_t>(index)) = true;
        build();
        begin();
    }
    // A press and a release on the named button, as a finger does; false when it is not on screen.
    bool click(const std::string& name) { return finger.click(name); }
    // Browses with the arrow and waits until the world has loaded.
    void browse(const std::string& arrow) {
        // A failed ASSERT leaves only this helper, and the calling test goes on to its next line.
        ASSERT_TRUE(click(arrow)) << arrow;
        wait(ArrowRestSeconds);
    }
    // An inactive parent hides the widget as well, and a name that finds nothing counts as not
    // shown.
    bool shown(const std::string& name) const {
        const engine::SceneObject* found = engine::UiLookup::find(*scene, name);
        return found != nullptr && found->activeInHierarchy();
    }
    // The ids come in the order they were logged, and comparing the whole list also catches a
    // duplicate or an unexpected one.
    std::vector<std::string> achievements() const {
        std::vector<std::string> ids;
        for (const auto& entry : events.entriesOfType("achievement")) ids.push_back(entry.at("id"));
        return ids;
    }
    // The hint is a child of the entry for its world, so the child count tells whether it is
    // there: 1 with it, 0 without.
    std::size_t hintsUnder(int index) const {
        return menu().FingerTutorial.at(static_cast<std::size_t>(index))->childCount();
    }
    // Reads the price from the built area, so the scene must exist. The result is unsigned like
    // the balance, so a negative price would wrap; the test with such a price works with its own
    // numbers.
    static std::uint32_t priceOf(int index) { return static_cast<std::uint32_t>(area(world(index)).Price); }
};

// --- browsing ---

struct Browse {
    // One press of an arrow: the world it starts from and the one it must lead to.
    int from;
    const char* arrow;
    int to;
};

class CarouselBrowseTest : public CarouselTest, public ::testing::WithParamInterface<Browse> {};

TEST_P(CarouselBrowseTest, AnArrowShowsTheNeighbourWorldWrappingAroundAtBothEnds) {
    const Browse& step = GetParam();
    // All five worlds are owned, so the profile must follow the carousel in every row.
    startOwning({0, 1, 2, 3, 4}, step.from);
    browse(step.arrow);
    EXPECT_EQ(menu().currentTheme, step.to);
    EXPECT_EQ(Params::profile.currentTheme(), step.to);
    // Exactly one area may be active; a second one left on would show two worlds at once.
    for (int index = 0; index < holdfast::NumberOfThemes; ++index)
        EXPECT_EQ(area(world(index)).object().activeSelf(), index == step.to) << index;
    // The world names are consecutive texts starting at 50, so world 3 is text 53.
    EXPECT_EQ(menu().ThemeName->text, Translate::GetText(50 + step.to));
    // The worlds stand 20 units apart and the whole row moves: world 3 is shown with the row at x
    // = -60.
    EXPECT_EQ(menu().ThemesTransform->position().x, -20.0f * static_cast<float>(step.to));
    EXPECT_EQ(menu().DirectionnalLight->color, glm::vec3(area(world(step.to)).lightColor));
    EXPECT_EQ(hintsUnder(step.to), 1u) << "the finger hint moves to the world shown";
    // Together with the line above, this shows that the hint was moved and not copied.
    EXPECT_EQ(hintsUnder(step.from), 0u);
}

// The first two rows wrap past an end, 4 to 0 and 0 to 4; the other two take a plain step from the
// middle.
INSTANTIATE_TEST_SUITE_P(Arrows, CarouselBrowseTest,
                         ::testing::Values(Browse{4, "BtnNextTheme", 0}, Browse{0, "BtnPreviousTheme", 4},
                                           Browse{2, "BtnNextTheme", 3}, Browse{2, "BtnPreviousTheme", 1}));

TEST_F(CarouselTest, TheProfileFollowsOnlyOntoOwnedWorldsAndALockedWorldCannotBePlayed) {
    // Set before the start; startOwning() changes only ownership, the world and the first-run
    // flags, so the score survives it.
    Params::profile.BestScore()[2] = 42;
    // World 1 is left out between two owned ones, so two steps pass from owned to locked and back
    // to owned.
    startOwning({0, 2}, 0);
    browse("BtnNextTheme");
    EXPECT_EQ(menu().currentTheme, 1);
    EXPECT_EQ(Params::profile.currentTheme(), 0) << "the profile stays on the last owned world";
    EXPECT_TRUE(shown("Lock"));
    EXPECT_TRUE(shown("BtnUnlock"));
    EXPECT_FALSE(shown("BestScore"));
    EXPECT_EQ(menu().Instruction->text, Translate::GetText(1));
    const holdfast::Generation& locked = area(ThemeEnum::Desert);
    // A locked world is shown without any blocks in either of its two lists.
    EXPECT_TRUE(locked.BlockInstances[0].empty() && locked.BlockInstances[1].empty());
    EXPECT_FALSE(locked.isCurrentArea);
    // Half a second of holding, where other tests here start a run within three frames.
    hold(*target("start-block"), 30);
    EXPECT_FALSE(game().started) << "a touch on a locked world's start block starts no run";
    // The finger must leave the start block before the next arrow can be clicked.
    lift(1);

    browse("BtnNextTheme");
    EXPECT_EQ(Params::profile.currentTheme(), 2);
    EXPECT_FALSE(shown("Lock"));
    EXPECT_EQ(menu().BestScore->text, Translate::GetText(2) + ": 42");
    EXPECT_EQ(menu().Instruction->text, Translate::GetText(0));
}

// NextTheme() is called directly here, because browse() would wait and hide the frames being
// counted.
TEST_F(CarouselTest, ANewChangeRestartsALoadingBarThatIsStillFilling) {
    startOwning({0, 1, 2}, 0);
    menu().NextTheme();
    wait(5 * FrameSeconds);
    // The bar has to be partly full, or the reset checked below would prove nothing.
    ASSERT_GT(menu().LoadingBar->fillAmount, 0.0f);
    menu().NextTheme();
    // Read without a frame in between, so the reset must happen inside the call itself.
    EXPECT_EQ(menu().LoadingBar->fillAmount, 0.0f);
    wait(15 * FrameSeconds);  // the first bar would have been full by now
    // Twenty frames after the first change but only fifteen after the second: a timer left over
    // from the first would have ended the loading.
    EXPECT_TRUE(menu().isLoading);
    EXPECT_TRUE(shown("LoadingPanel"));
    EXPECT_TRUE(game().pointerTimeout);
    // Twenty-five frames after the second change its own bar must be full.
    wait(10 * FrameSeconds);
    EXPECT_FALSE(menu().isLoading);
    EXPECT_FALSE(shown("LoadingPanel"));
    EXPECT_EQ(menu().LoadingBar->fillAmount, 1.0f);
    EXPECT_FALSE(game().pointerTimeout) << "the finger is up, so touches reach the world at once";
}

TEST_F(CarouselTest, SceneStartShowsTheWorldOnceAndTheMainScreensRefreshWritesTheBestScoreLast) {
    // World 3 gets a score of its own, so the text below can only match if that world's entry was
    // read.
    Params::profile.BestScore()[3] = 9;
    startOwning({0, 3}, 3);
    EXPECT_EQ(menu().currentTheme, 3);
    // A start that placed the hint twice would give 2 here.
    EXPECT_EQ(hintsUnder(3), 1u);
    EXPECT_EQ(menu().BestScore->text, Translate::GetText(2) + ": 9");
    EXPECT_EQ(menu().ThemeName->text, Translate::GetText(53));
}

TEST_F(CarouselTest, DuringTheTutorialAWorldChangeLeavesTheFingerHintsAsTheyAre) {
    startOwning({0, 1}, 0);
    // Set only after the start, so the scene has already put the hint under world 0 as for a
    // returning player.
    Params::profile.first = true;
    menu().NextTheme();
    wait(FrameSeconds);
    // The hint stays behind under world 0 although world 1 is now on show.
    EXPECT_EQ(hintsUnder(0), 1u);
    EXPECT_EQ(hintsUnder(1), 0u);
}

// --- unlocking ---

TEST_F(CarouselTest, AtExactlyThePriceTheWorldIsBoughtLeavingNoCoinsAndIsPlayableAtOnce) {
    startOwning({0}, 0);
    // Has to come after startOwning(), as the price is read from the built area. The exact price
    // tests the edge of the comparison, where equal is enough.
    Params::profile.Money = priceOf(1);
    browse("BtnNextTheme");
    ASSERT_TRUE(click("BtnUnlock"));
    EXPECT_TRUE(shown("BuyPopup"));
    EXPECT_EQ(menu().BuyPopupText->text,
              Translate::GetText(18) + " " + Translate::GetText(49) + ": " + Translate::GetText(51));
    EXPECT_EQ(menu().PriceText->text, std::to_string(priceOf(1)));
    // Black marks a price that can be paid; the test one coin short expects red.
    EXPECT_EQ(menu().PriceText->faceColor, Black);

    ASSERT_TRUE(click("BtnBuyConfirm"));
    EXPECT_FALSE(shown("BuyPopup"));
    EXPECT_EQ(Params::profile.Money, 0u);
    // The amount spent is shown with a minus sign and a space, so a price of 1200 would read "-
    // 1200".
    EXPECT_EQ(menu().AddMoney->text, "- " + std::to_string(priceOf(1)));
    EXPECT_EQ(glm::vec3(menu().AddMoney->faceColor), glm::vec3(Red)) << "its fade plays on the alpha";
    EXPECT_TRUE(Params::profile.hasTheme()[1]);
    // Browsing alone left the profile on world 0; the purchase is what moves it to world 1.
    EXPECT_EQ(Params::profile.currentTheme(), 1);
    EXPECT_FALSE(shown("Lock"));
    EXPECT_TRUE(area(ThemeEnum::Desert).isCurrentArea);
    EXPECT_EQ(achievements(), std::vector<std::string>{"achievement_desert"});
    // The world loads again, now owned; its start block takes the finger once it has loaded.
    for (int frame = 0; frame < 60 && menu().isLoading; ++frame) wait(FrameSeconds);
    // The loop above also ends after 60 frames, so this tells a load that never finished from a
    // start block that ignores the finger.
    ASSERT_FALSE(menu().isLoading);
    hold(*target("start-block"), 3);
    EXPECT_TRUE(game().started);
}

TEST_F(CarouselTest, OneCoinShortThePriceIsRedAndConfirmingOpensTheShopAndClosesThePopUp) {
    startOwning({0}, 0);
    // The largest balance that is still too small. The money is unsigned, so this relies on a
    // price of at least 1.
    Params::profile.Money = priceOf(1) - 1;
    browse("BtnNextTheme");
    ASSERT_TRUE(click("BtnUnlock"));
    EXPECT_EQ(menu().PriceText->faceColor, Red);
    ASSERT_TRUE(click("BtnBuyConfirm"));
    EXPECT_FALSE(shown("BuyPopup"));
    EXPECT_TRUE(shown("ShopPanel"));
    EXPECT_FALSE(Params::profile.hasTheme()[1]);
    // The refused purchase must leave the balance untouched.
    EXPECT_EQ(Params::profile.Money, priceOf(1) - 1);
    EXPECT_TRUE(achievements().empty());
}

// The unlock button carries the price of the world on show, written as the balance is, and
// dims while the balance falls short; it stays pressable either way.
struct UnlockOffer {
    const char* name;
    std::int32_t price;
    std::uint32_t money;
    const char* shown;
    bool affordable;
};

class UnlockButtonTest : public CarouselTest, public ::testing::WithParamInterface<UnlockOffer> {
protected:
    // Reads the image on the button's own object, not the price label, whose colour is checked
    // separately.
    glm::vec4 unlockFace() const { return menu().BtnUnlock->object().GetComponent<engine::Image>()->color; }
};

TEST_P(UnlockButtonTest, ShowsThePriceAsCoinsAndDimsWhileTheBalanceFallsShort) {
    const UnlockOffer& offer = GetParam();
    startOwning({0}, 0);
    // The price is replaced before the browse, because showing the world is what writes it on the
    // button.
    area(ThemeEnum::Desert).Price = offer.price;
    Params::profile.Money = offer.money;
    browse("BtnNextTheme");
    ASSERT_TRUE(shown("BtnUnlock"));
    EXPECT_EQ(menu().UnlockPrice->text, offer.shown);
    // The bright and dimmed colours must differ, or the comparisons below would pass whichever was
    // used.
    EXPECT_NE(menu().unlockFace, menu().unlockShortFace);
    EXPECT_NE(menu().unlockPriceColour, menu().unlockShortPriceColour);
    EXPECT_EQ(unlockFace(), offer.affordable ? menu().unlockFace : menu().unlockShortFace);
    EXPECT_EQ(menu().UnlockPrice->faceColor,
              offer.affordable ? menu().unlockPriceColour : menu().unlockShortPriceColour);
    // Clicked in the dimmed rows too, where the pop-up still has to open.
    ASSERT_TRUE(click("BtnUnlock"));
    EXPECT_TRUE(shown("BuyPopup"));
}

// 1200 is written in full, while 250,000 becomes 250 with a smaller K. The free row has a balance
// and a price of 0, so equality counts as affordable even there.
INSTANTIATE_TEST_SUITE_P(Prices, UnlockButtonTest,
                         ::testing::Values(UnlockOffer{"Affordable", 1200, 1200, "1200", true},
                                           UnlockOffer{"OneCoinShort", 1200, 1199, "1200", false},
                                           UnlockOffer{"ThousandsAsTheBalanceShowsThem", 250'000, 10,
                                                       "250<size=30>K", false},
                                           UnlockOffer{"Free", 0, 0, "0", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The price colour and the button must follow the balance without another change of world.
TEST_F(UnlockButtonTest, CoinsCountedInWhileTheWorldIsShownBrightenTheButton) {
    startOwning({0}, 0);
    Params::profile.Money = priceOf(1) - 1;
    browse("BtnNextTheme");
    ASSERT_EQ(unlockFace(), menu().unlockShortFace);
    Params::profile.Money = priceOf(1);
    // The balance was written straight into the profile, so the menu is refreshed by hand before
    // the colours are read.
    menu().UpdateMenu();
    EXPECT_EQ(unlockFace(), menu().unlockFace);
    EXPECT_EQ(menu().UnlockPrice->faceColor, menu().unlockPriceColour);
}

// A balance, a price and what must be left after buying.
struct Affordable {
    const char* name;
    std::uint32_t money;
    std::int32_t price;
    std::uint32_t left;
};

class AffordableTest : public CarouselTest, public ::testing::WithParamInterface<Affordable> {};

// Balances above the largest signed 32-bit number and negative prices both compare as numbers.
TEST_P(AffordableTest, MoneyAndPriceCompareAsSignedSixtyFourBitValues) {
    const Affordable& offer = GetParam();
    startOwning({0}, 0);
    area(ThemeEnum::Desert).Price = offer.price;
    Params::profile.Money = offer.money;
    browse("BtnNextTheme");
    // Opens the purchase pop-up directly, as the unlock button is not what is tested here.
    menu().GetTheme();
    EXPECT_EQ(menu().PriceText->faceColor, Black);
    menu().BtnBuyConfirm->performClick();
    EXPECT_TRUE(Params::profile.hasTheme()[1]);
    EXPECT_EQ(Params::profile.Money, offer.left);
}

// As a signed 32-bit number 4,294,967,295 would be -1 and too little for 1200; the right result is
// 4,294,966,095. As an unsigned one -5 would be 4,294,967,291 and out of reach of an empty
// balance; the right result is 0 - (-5) = 5.
INSTANTIATE_TEST_SUITE_P(Offers, AffordableTest,
                         ::testing::Values(Affordable{"RichPlayer", 4'294'967'295u, 1200, 4'294'966'095u},
                                           Affordable{"NegativePrice", 0u, -5, 5u}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarouselTest, EachOpeningAddsOneConfirmListenerAndClosingRemovesThemAll) {
    startOwning({0}, 0);
    browse("BtnNextTheme");
    const engine::Button& confirm = *menu().BtnBuyConfirm;
    menu().GetTheme();
    EXPECT_EQ(confirm.onClick.listenerCount(), 1u);
    // The second opening comes without closing the first, so its listener is added to the one
    // already there.
    menu().GetTheme();
    EXPECT_EQ(confirm.onClick.listenerCount(), 2u);
    menu().BuyCancel();
    // One cancel has to clear both, or a listener left behind would act again on a later
    // confirmation.
    EXPECT_EQ(confirm.onClick.listenerCount(), 0u);
}

// The world to buy, how to reach it in one step, and the achievements its purchase should log.
struct Unlock {
    int world;
    int from;  // an owned neighbour the carousel starts on
    const char* arrow;
    std::vector<std::string> achievements;
};

class UnlockAchievementTest : public CarouselTest, public ::testing::WithParamInterface<Unlock> {};

TEST_P(UnlockAchievementTest, UnlockingAWorldReportsItsOwnAchievementAndTheFirstWorldNone) {
    const Unlock& unlock = GetParam();
    // Only the starting world is owned, so even world 0, owned elsewhere in these tests, can be
    // bought.
    startOwning({unlock.from}, unlock.from);
    Params::profile.Money = priceOf(unlock.world);
    browse(unlock.arrow);
    // The purchase applies to the world on show, so a wrong step must stop the test before it buys
    // another one.
    ASSERT_EQ(menu().currentTheme, unlock.world);
    menu().GetTheme();
    menu().BtnBuyConfirm->performClick();
    EXPECT_TRUE(Params::profile.hasTheme().at(static_cast<std::size_t>(unlock.world)));
    EXPECT_EQ(achievements(), unlock.achievements);
}

// World 0 expects an empty list: it can be bought like the others but logs no achievement.
INSTANTIATE_TEST_SUITE_P(Worlds, UnlockAchievementTest,
                         ::testing::Values(Unlock{0, 1, "BtnPreviousTheme", {}},
                                           Unlock{1, 0, "BtnNextTheme", {"achievement_desert"}},
                                           Unlock{2, 1, "BtnNextTheme", {"achievement_castle"}},
                                           Unlock{3, 2, "BtnNextTheme", {"achievement_forest"}},
                                           Unlock{4, 3, "BtnNextTheme", {"achievement_ice"}}),
                         [](const auto& info) {
                             // Names each case after the world it unlocks, so a failure shows the
                             // world instead of an index.
                             return std::string(holdfast::toString(world(info.param.world)));
                         });

}  // namespace
}  // namespace contenttest
