/*
 * Checks the menu outside a finished run: its labels, scene start, first-launch consent, run
 * start, overlay panels, web pages, leaderboard names and snapshot. What scene start has to see,
 * such as extra panels, a configuration or the first-launch flag, is put in place before
 * startMenu. The tests then call menu methods or click buttons and read back widgets, the game's
 * input block, recorded events and log lines. The profile is shared state: a value changed after
 * startMenu reaches the labels through UpdateMenu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "playfield/Generation.h"
#include "services/BannerAdScript.h"
#include "ui/Options.h"
#include "ui/Shop.h"

namespace {

using holdfast::Duration;
using holdfast::Menu;

class MainScreenTest : public menutest::MenuFixture {
protected:
    // The shop and options panels as their screens will build them: a panel with its component.
    void addOverlayPanels() {
        // The scene must already hold a Canvas, since the result is used unchecked. Call this
        // before startMenu, so that scene start can close both panels.
        engine::SceneObject& canvas = *scene->Find("Canvas");
        menu->Shop = &scene->CreateObject("ShopPanel", &canvas).AddComponent<holdfast::Shop>();
        engine::SceneObject& options = scene->CreateObject("OptionsPanel", &canvas);
        menu->Options = &options.AddComponent<holdfast::Options>();
        // The toggle is a child of the options panel and is therefore hidden and shown with it.
        menu->togglePrivacyPolicy =
            &scene->CreateObject("togglePrivacyPolicy", &options).AddComponent<engine::Toggle>();
    }
    // Addresses in the order they were opened; empty if none was.
    std::vector<std::string> urls() const {
        std::vector<std::string> opened;
        for (const auto& entry : eventsOf("url")) opened.push_back(entry.at("url"));
        return opened;
    }
};

// --- the coin balance ---

struct CoinCase {
    std::uint32_t money;
    // The complete label text, including the size markup around the unit letter.
    const char* shown;
};

class CoinLabelTest : public MainScreenTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinLabelTest,
       RoundsHalvesToEvenInThousandsAboveOneHundredThousandAndInMillionsAboveOneHundredMillion) {
    startMenu();
    // Set after the start, so the label has to be refreshed by the UpdateMenu call below.
    profile().Money = GetParam().money;
    menu->UpdateMenu();
    EXPECT_EQ(menu->Money->text, GetParam().shown);
}

// Both limits are exclusive: 100,000 stays plain and 100,001 becomes 100K, while 100,000,000 is
// still written in thousands and one coin more gives 100M. Halves go to the even neighbour:
// 100,500 is 100.5 thousand and shows 100, but 101,500 is 101.5 thousand and shows 102.
INSTANTIATE_TEST_SUITE_P(Balances, CoinLabelTest,
                         ::testing::Values(CoinCase{100'000, "100000"}, CoinCase{100'001, "100<size=30>K"},
                                           CoinCase{100'500, "100<size=30>K"},
                                           CoinCase{101'500, "102<size=30>K"},
                                           CoinCase{100'000'000, "100000<size=30>K"},
                                           CoinCase{100'000'001, "100<size=30>M"}, CoinCase{0, "0"}));

TEST_F(MainScreenTest, TheRefreshShowsTheStockAndTheBestScoreOfAnOwnedWorldAndSaves) {
    profile().ExtractionBoost = 3;
    profile().Shield = 0;
    profile().WeaponSlower = 12;
    profile().BestScore()[0] = 77;
    // World 1 has a score on record as well, so the empty caption at the end comes from the world
    // not being owned and not from a missing score.
    profile().BestScore()[1] = 5;
    startMenu();
    // Only the difference is compared, so saves made up to this point do not matter.
    const int savesBefore = profileSaves();
    menu->UpdateMenu();
    EXPECT_EQ(profileSaves() - savesBefore, 1);
    EXPECT_EQ(menu->ExtractCount->text, "\u00D73");
    // An empty stock is written as a zero with the multiplication sign; the label is not left
    // blank.
    EXPECT_EQ(menu->ShieldCount->text, "\u00D70");
    EXPECT_EQ(menu->SlowerCount->text, "\u00D712");
    EXPECT_EQ(menu->BestScore->text, "text 2: 77") << "the translated caption";

    menu->currentTheme = 1;  // not owned
    menu->UpdateMenu();
    EXPECT_EQ(menu->BestScore->text, "");
}

// --- scene start ---

TEST_F(MainScreenTest, SceneStartClosesThePanelsTakesTheWorldAndShowsTheStock) {
    profile().currentTheme(0);
    profile().Shield = 4;
    // A second world gives scene start an area to switch off; with only the current one, the check
    // on inactive areas would have nothing to test.
    engine::SceneObject& desert = scene->CreateObject("DesertArea");
    menu->Themes[1] = &desert.AddComponent<holdfast::Generation>();
    addOverlayPanels();
    startMenu();
    EXPECT_EQ(Menu::Instance, menu);
    EXPECT_EQ(menu->currentTheme, 0);
    EXPECT_EQ(menu->retryTime, Duration::fromSeconds(5));
    EXPECT_NE(menu->ad, nullptr);
    EXPECT_NE(menu->bannerAd, nullptr);
    EXPECT_NE(menu->animator, nullptr);
    // These stay closed because this is not a first launch; on a first launch DeadZone and
    // privacyPolicy open instead.
    for (engine::SceneObject* closed : {menu->DeadZone, &menu->Shop->object(), &menu->Options->object(),
                                        menu->_Credits, menu->privacyPolicy})
        EXPECT_FALSE(closed->activeSelf()) << closed->name;
    EXPECT_FALSE(desert.activeSelf()) << "only the shown world's area stays active";
    EXPECT_TRUE(areaObject->activeSelf());
    EXPECT_EQ(menu->txtShield->text, "\u00D74");
    EXPECT_EQ(menu->Money->text, "0");
}

// The parameter picks the answer, true for Agree and false for Decline. Both must end in the same
// state.
class FirstLaunchConsentTest : public MainScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstLaunchConsentTest, TheFirstLaunchAsksForConsentAndEitherAnswerLeadsToTheFingerChoice) {
    // Has to be set before startMenu, because scene start decides whether to ask for consent.
    profile().first = true;
    startMenu();
    EXPECT_TRUE(menu->DeadZone->activeSelf());
    EXPECT_TRUE(menu->privacyPolicy->activeSelf());
    EXPECT_FALSE(menu->FingerColorChoice->activeSelf());

    engine::Button& answer = GetParam() ? *menu->Agree : *menu->Decline;
    answer.performClick();
    EXPECT_FALSE(menu->privacyPolicy->activeSelf());
    EXPECT_TRUE(menu->FingerColorChoice->activeSelf());
    // The trigger moves the screens on to the tutorial, whichever answer was given.
    EXPECT_TRUE(menu->animator->isTriggerSet("Tutorial"));
    EXPECT_TRUE(menu->DeadZone->activeSelf()) << "the finger choice still covers the playfield";
}

INSTANTIATE_TEST_SUITE_P(Answers, FirstLaunchConsentTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Agree" : "Decline"; });

// --- the run starts ---

TEST_F(MainScreenTest, ARunStartHidesTheBannerCountsTheRunAndSwitchesToTheDisplay) {
    startMenu();
    wait(AdsReadySeconds);
    // The banner is brought up before the run, so that the run start has something to hide.
    menu->bannerAd->ShowBanner();
    wait(FrameSeconds);
    // Cleared first, so the true below can only come from the run start.
    game->canRetry = false;
    touchToStart();
    EXPECT_TRUE(game->canRetry);
    EXPECT_TRUE(menu->isInGame);
    EXPECT_EQ(menu->gameCount, 1);
    EXPECT_TRUE(menu->animator->isTriggerSet("Play"));
    EXPECT_EQ(bannerEvents(), (std::vector<std::string>{"show", "hide"}));
}

TEST_F(MainScreenTest, TheTutorialRunLeavesTheScreensToTheTutorial) {
    startMenu();
    // Set after startMenu, so scene start does not open the consent panel and only OnGameStart
    // sees a first launch.
    profile().first = true;
    menu->OnGameStart();
    EXPECT_FALSE(menu->animator->isTriggerSet("Play"));
    // The tutorial run is counted like an ordinary one, even though the Play trigger is withheld.
    EXPECT_EQ(menu->gameCount, 1);
}

// --- overlay panels ---

TEST_F(MainScreenTest, TheShopBlocksThePlayfieldUntilItClosesEvenWhenTheFingerLifts) {
    addOverlayPanels();
    startMenu();
    hold(emptyPoint(), 2);  // a press on empty space suspends input until the finger lifts
    menu->OpenShop();
    EXPECT_TRUE(menu->DeadZone->activeSelf());
    EXPECT_TRUE(menu->Shop->object().activeSelf());
    // Without an open shop this release would end the suspension begun by the press above.
    lift(5);
    EXPECT_TRUE(game->pointerTimeout) << "lifting the finger does not lift the block while the shop is open";

    // The finger is already up, so closing the shop has to free the input itself, with no further
    // release to wait for.
    menu->CloseShop();
    EXPECT_FALSE(game->pointerTimeout);
    EXPECT_FALSE(menu->DeadZone->activeSelf());
    EXPECT_FALSE(menu->Shop->object().activeSelf());
    // One click sound for opening and one for closing.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"UICLICK", "UICLICK"}));
}

TEST_F(MainScreenTest, OpeningTheOptionsSetsTheConsentToggleBeforeThePanelShows) {
    addOverlayPanels();
    profile().hasAcceptedPrivacyPolicy = true;
    startMenu();
    // Starts as true, so the test also fails if the toggle never reports a change. For that report
    // the toggle has to go from off to on, hence the accepted policy in the profile.
    bool panelShownWhenSet = true;
    // The listener samples the panel at the moment the toggle changes, which is the only way to
    // see the order of the two steps inside OpenOptions.
    menu->togglePrivacyPolicy->onValueChanged.add(
        [&](bool) { panelShownWhenSet = menu->Options->object().activeSelf(); });
    menu->OpenOptions();
    EXPECT_TRUE(menu->togglePrivacyPolicy->isOn());
    EXPECT_FALSE(panelShownWhenSet);
    EXPECT_TRUE(menu->Options->object().activeSelf());
    EXPECT_TRUE(menu->DeadZone->activeSelf());
    EXPECT_TRUE(game->pointerTimeout);

    menu->CloseOptions();
    EXPECT_FALSE(menu->Options->object().activeSelf());
    EXPECT_FALSE(menu->DeadZone->activeSelf());
    EXPECT_FALSE(game->pointerTimeout);
}

TEST_F(MainScreenTest, TheCreditsCloseAtTheFirstFrameThePointerIsHeldNotOnRelease) {
    startMenu();
    menu->Credits();
    EXPECT_TRUE(menu->_Credits->activeSelf());
    EXPECT_TRUE(menu->DeadZone->activeSelf());
    EXPECT_EQ(achievementIds(), std::vector<std::string>{"achievement_read_me_please"});
    // Progress is given in percent, so 100 means the achievement is complete at once.
    EXPECT_EQ(eventsOf("achievement").back().at("progress"), 100.0);
    lift(30);
    EXPECT_TRUE(menu->_Credits->activeSelf()) << "open until the next touch";

    // One frame is enough, and the finger is still down when the panel is checked, so closing did
    // not wait for a release.
    hold(emptyPoint(), 1);
    EXPECT_FALSE(menu->_Credits->activeSelf());
    EXPECT_FALSE(menu->DeadZone->activeSelf());
}

// --- the web pages ---

struct PageCase {
    const char* name;
    // The configured address, used for both pages.
    const char* base;
    // True opens the privacy policy, false the licence terms.
    bool privacy;
    const char* opened;
};

class WebPageTest : public MainScreenTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(WebPageTest, OpensTheConfiguredAddressFollowedByThePagesPath) {
    const PageCase& c = GetParam();
    // Both attributes get the same base, so only the path added by the menu tells the two pages
    // apart.
    resources.addText("content/config", std::string("<config><pages privacyPolicy=\"") + c.base +
                                            "\" licenceTerms=\"" + c.base + "\"/></config>");
    startMenu();
    c.privacy ? menu->PrivacyPolicy() : menu->Eula();
    EXPECT_EQ(urls(), std::vector<std::string>{c.opened});
    EXPECT_EQ(sounds(), std::vector<std::string>{"UICLICK"});
}

// The last case has a base that already ends in a slash. It must give the same address as the base
// without one, with no doubled slash.
INSTANTIATE_TEST_SUITE_P(Pages, WebPageTest,
                         ::testing::Values(PageCase{"PrivacyPolicy", "https://pages.example", true,
                                                    "https://pages.example/privacy-policy/"},
                                           PageCase{"LicenceTerms", "https://pages.example", false,
                                                    "https://pages.example/eula/"},
                                           PageCase{"BaseWithSlash", "https://pages.example/", false,
                                                    "https://pages.example/eula/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainScreenTest, WithoutConfiguredPagesNothingIsOpened) {
    // A configuration exists but has no pages element, so each of the two calls logs one line and
    // opens nothing.
    resources.addText("content/config", "<config><advertising gameId=\"x\"/></config>");
    startMenu();
    menu->PrivacyPolicy();
    menu->Eula();
    EXPECT_TRUE(urls().empty());
    EXPECT_EQ(linesStartingWith("no address configured"), 2);
}

// --- identifiers and the snapshot ---

TEST_F(MainScreenTest, EachWorldHasItsLeaderboardAndAnyOtherIndexNone) {
    startMenu();
    // Paired by position with the list of worlds below, so both lists must keep the same length
    // and order.
    const std::vector<std::string> expected{"leaderboard_valley",
                                            "leaderboard_desert",
                                            "leaderboard_castle",
                                            "leaderboard_forest",
                                            "leaderboard_ice",
                                            "",
                                            ""};
    // The values 5 and -1 lie just outside the five worlds on either side and must give an empty
    // name.
    const std::vector<int> worlds{0, 1, 2, 3, 4, 5, -1};
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        menu->currentTheme = worlds[i];
        EXPECT_EQ(menu->GetLeaderboardId(), expected[i]) << "world " << worlds[i];
    }
}

TEST_F(MainScreenTest, TheMenuSnapshotShowsTheFieldsTheCodeSets) {
    startMenu();
    touchToStart();
    const nlohmann::json section = automation.snapshot.build().at("menu");
    std::vector<std::string> keys;
    // The keys of a JSON object come out in sorted order, which is why the expected names are
    // sorted before the comparison.
    for (const auto& [key, value] : section.items()) keys.push_back(key);
    // The match is exact: a field added to or dropped from the menu section has to be changed here
    // too.
    std::vector<std::string> fields{"Instance",   "reward",       "ad",           "bannerAd",
                                    "gameCount",  "animator",     "shouldAdShow", "isInGame",
                                    "isLoading",  "currentTheme", "retryTime",    "retryTimeCurrent",
                                    "MoneyToAdd", "tutostate"};
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(keys, fields);
    EXPECT_EQ(section.at("Instance"), "Menu");
    EXPECT_EQ(section.at("gameCount"), 1);
    EXPECT_EQ(section.at("isInGame"), true);
    // Durations are written in units of 100 nanoseconds: 5 seconds times 10,000,000 gives
    // 50,000,000.
    EXPECT_EQ(section.at("retryTime"), 50'000'000);
}

}  // namespace
