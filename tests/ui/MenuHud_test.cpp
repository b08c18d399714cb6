/*
 * Checks the numbers the menu shows during and after a run: the in-game display with its booster
 * times and event line, the "Convert" count of resources into coins, and the "AddCoins" count into
 * the balance. The display tests call the menu once and read the labels. The two counts are
 * coroutines started by name, so their tests advance frames and sample labels, balance, sounds or
 * save lines along the way. Values set on the profile go in before startMenu(), while the area's
 * multiplier is set after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "base/Duration.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playfield/Generation.h"

namespace {

using holdfast::Duration;
using holdfast::Menu;

// Multiplies before dividing, so that the integer division does not lose the tenths: tenths(49) is
// 4.9 s.
Duration tenths(int count) {
    return Duration(count * Duration::TicksPerSecond / 10);
}

// --- the in-game display ---

struct DisplayCase {
    const char* name;
    int resource;
    Duration extract;
    Duration weapon;
    const char* resources;
    const char* extractTime;
    const char* weaponTime;
};

class HudTest : public menutest::MenuFixture {};
class InGameDisplayTest : public HudTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(InGameDisplayTest, ShowsResourcesUnroundedAndBoosterTimesInTenths) {
    const DisplayCase& c = GetParam();
    profile().ExtractionBoost = 2;
    profile().WeaponSlower = 11;
    startMenu();
    // The last argument says that a shield is held, which is what locks the shield button; the
    // booster counts come from the profile.
    menu->UpdateGameUI(73, c.resource, 0.25f, c.extract, c.weapon, true);
    EXPECT_EQ(menu->_Resources->text, c.resources);
    EXPECT_EQ(menu->timeExtract->text, c.extractTime);
    EXPECT_EQ(menu->timeWpnSlow->text, c.weaponTime);
    EXPECT_EQ(menu->Score->text, "73");
    EXPECT_FLOAT_EQ(menu->Clock->fillAmount, 0.25f);
    EXPECT_FALSE(menu->btnShield->interactable) << "a held shield cannot be stacked";
    EXPECT_EQ(menu->txtExtract->text, "\u00D72");
    EXPECT_EQ(menu->txtShield->text, "\u00D71");
    EXPECT_EQ(menu->txtWpnSlow->text, "\u00D711");
}

// 10,000 is still written out, and from 10,001 on the dot marks the thousands, so 12,345 becomes
// 12.345 K with no digit lost. 10,000,001 shows just 10 M. A whole second has no decimal ("5", not
// "5.0"), and a time of zero or below leaves the label empty.
INSTANTIATE_TEST_SUITE_P(Values, InGameDisplayTest,
                         ::testing::Values(DisplayCase{"Plain", 10'000, tenths(49), Duration::zero(), "10000",
                                                       "4.9<size=20>s", ""},
                                           DisplayCase{"Thousands", 10'001, tenths(50), tenths(1),
                                                       "10.001<size=30>K", "5<size=20>s", "0.1<size=20>s"},
                                           DisplayCase{"ThousandsUnrounded", 12'345, Duration::zero(),
                                                       tenths(300), "12.345<size=30>K", "", "30<size=20>s"},
                                           DisplayCase{"Millions", 10'000'001, Duration(-1), tenths(7),
                                                       "10<size=30>M", "", "0.7<size=20>s"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, TheShieldButtonComesBackOnceTheShieldIsGone) {
    startMenu();
    // Locks the button first, so that the second call has to unlock it and a button that merely
    // started out enabled proves nothing.
    menu->UpdateGameUI(0, 0, 1.0f, Duration::zero(), Duration::zero(), true);
    menu->UpdateGameUI(0, 0, 1.0f, Duration::zero(), Duration::zero(), false);
    EXPECT_TRUE(menu->btnShield->interactable);
}

TEST_F(HudTest, TheEventLineShowsACapitalSOnlyWhileTimeIsLeft) {
    startMenu();
    menu->Event("WeaponSpeed", tenths(95));
    // The event line writes a capital S, where the booster times use a small one.
    EXPECT_EQ(menu->EventTimer->text, "9.5<size=20>S");
    menu->Event("Event approaching ...", Duration::zero());
    EXPECT_EQ(menu->EventTimer->text, "");
}

struct EventCaption {
    const char* name;  // as the run controller names it
    const char* shown;
};

class EventCaptionTest : public HudTest, public ::testing::WithParamInterface<EventCaption> {};

TEST_P(EventCaptionTest, TheEventLineShowsTheTranslatedTextNeverTheCodeName) {
    startMenu();
    menu->Event(GetParam().name, tenths(100));
    EXPECT_EQ(menu->EventName->text, GetParam().shown);
}

// The expected captions are numbered texts, so a code name passed through untranslated would fail.
// An empty name clears the line.
INSTANTIATE_TEST_SUITE_P(Names, EventCaptionTest,
                         ::testing::Values(EventCaption{"Event approaching ...", "text 610"},
                                           EventCaption{"WeaponSpeed", "text 611"},
                                           EventCaption{"TimerSpeed", "text 612"},
                                           EventCaption{"Invincible", "text 613"},
                                           EventCaption{"Extraction", "text 614"}, EventCaption{"", ""}),
                         [](const auto& info) {
                             // Googletest allows only letters, digits and underscores in a case
                             // name and no empty one, so the empty caption and the one with spaces
                             // and dots get names of their own.
                             const std::string name = info.param.name;
                             return name.empty()                ? std::string("Cleared")
                                    : name.starts_with("Event") ? std::string("Warning")
                                                                : name;
                         });

// --- "Convert": the run's resources counted into coins on the game-over panel ---

class ConvertTest : public menutest::MenuFixture {
protected:
    // Both labels and the scene time, as they stood in the frame in which the resources label
    // changed.
    struct Shown {
        std::string money;
        std::string resources;
        double at;
    };

    // Frames until the count is over, noting every change of the two labels.
    std::vector<Shown> countDown(int resource, double seconds) {
        menu->StartCoroutine("Convert", resource);
        std::vector<Shown> shown;
        std::string last = menu->GameOverResources->text;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            wait(FrameSeconds);
            // Watches the resources label alone, since it changes at every step while the money
            // label can repeat: at multiplier 1, the first three single units all show "+ 0".
            if (menu->GameOverResources->text != last) {
                last = menu->GameOverResources->text;
                shown.push_back({menu->GameOverMoney->text, last, scene->time()});
            }
        }
        return shown;
    }
};

// Each unit adds 0.25, so the sum reaches 1.0 at the fourth step and 2.0 at the eighth, and ends
// at 2.25, shown as 2.
TEST_F(ConvertTest, NineUnitsAtMultiplierOneCountAQuarterAStepTruncated) {
    startMenu();
    area->Multiplier = 1.0f;
    const double started = scene->time();
    const std::vector<Shown> shown = countDown(9, 2.0);

    std::vector<std::string> money;
    for (const Shown& step : shown) money.push_back(step.money);
    EXPECT_EQ(money,
              (std::vector<std::string>{"+ 0", "+ 0", "+ 0", "+ 1", "+ 1", "+ 1", "+ 1", "+ 2", "+ 2"}));
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown.back().resources, "0");
    EXPECT_GE(shown.front().at - started, 0.5) << "the count waits half a second first";
    // Nine units or fewer go one at a time with 0.06 s between steps; the small tolerance absorbs
    // rounding in the clock's sums.
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i].at - shown[i - 1].at, 0.06 - 1e-9) << "step " << i;
    EXPECT_EQ(sounds(), std::vector<std::string>(9, "UIOK"));
}

TEST_F(ConvertTest, TwelveThousandThreeHundredFortyFiveUnitsCountInFifteenSteps) {
    startMenu();
    area->Multiplier = 1.0f;
    const std::vector<Shown> shown = countDown(12'345, 3.0);

    std::vector<std::string> resources;
    std::vector<std::string> money;
    for (const Shown& step : shown) {
        resources.push_back(step.resources);
        money.push_back(step.money);
    }
    EXPECT_EQ(resources, (std::vector<std::string>{"2345", "1345", "345", "245", "145", "45", "35", "25",
                                                   "15", "5", "4", "3", "2", "1", "0"}));
    // The sum keeps its fraction and only the label is truncated. Each ten adds 2.5, so 3075 goes
    // to 3077.5, 3080, 3082.5 and 3085; five single units then bring 3086.25. Adding truncated
    // steps instead would end lower.
    EXPECT_EQ(money, (std::vector<std::string>{"+ 2500", "+ 2750", "+ 3000", "+ 3025", "+ 3050", "+ 3075",
                                               "+ 3077", "+ 3080", "+ 3082", "+ 3085", "+ 3085", "+ 3085",
                                               "+ 3085", "+ 3086", "+ 3086"}));
}

TEST_F(ConvertTest, ReadsTheMultiplierAtEveryStep) {
    startMenu();
    area->Multiplier = 1.0f;
    menu->StartCoroutine("Convert", 20);
    // The first chunk comes after the half-second wait and the second no sooner than 0.05 s later,
    // so 0.52 s falls between the two and the new multiplier affects only the second.
    wait(0.52);  // the first chunk of ten counted at 1
    area->Multiplier = 4.0f;
    wait(0.1);
    // The sum is 2.5 + 10 x 0.25 x 4 = 12.5, truncated for the label.
    EXPECT_EQ(menu->GameOverMoney->text, "+ 12") << "2.5 at the old multiplier, then 10 at the new one";
}

TEST_F(ConvertTest, NoUnitsChangeOnlyTheBestScoreAfterHalfASecond) {
    profile().BestScore()[0] = 40;
    startMenu();
    playRun(55, 0);
    EXPECT_EQ(menu->GameOverBest->text, "40") << "the previous best first";
    EXPECT_EQ(menu->GameOverMoney->text, "+ 0");
    // The two waits fall on either side of the half second: at 0.45 s the old best still stands,
    // at 0.55 s the new one has replaced it.
    wait(0.45);
    EXPECT_EQ(menu->GameOverBest->text, "40");
    wait(0.1);
    EXPECT_EQ(menu->GameOverBest->text, "55");
    EXPECT_EQ(menu->GameOverMoney->text, "+ 0");
    EXPECT_EQ(menu->GameOverResources->text, "0");
    const std::vector<std::string> played = sounds();
    // Counts only the step sound, because the game over may play others.
    EXPECT_EQ(std::count(played.begin(), played.end(), "UIOK"), 0);
}

// --- "AddCoins": coins counted into the balance ---

class HudAddCoinsTest : public menutest::MenuFixture {
protected:
    // The balances seen frame by frame, each once, until the routine is surely over.
    std::vector<std::uint32_t> balancesWhile(std::uint32_t coins) {
        menu->StartCoroutine("AddCoins", Menu::coinsArgument(coins));
        // Read after the start on purpose: the routine adds its first step at once, so the list
        // for 1,000 + 2,500 begins with 1250 and not 1000.
        std::vector<std::uint32_t> seen{profile().Money};
        for (int frame = 0; frame < 60; ++frame) {
            wait(FrameSeconds);
            // Only changes are kept, so a step that adds nothing, such as a remainder of zero,
            // leaves no entry.
            if (profile().Money != seen.back()) seen.push_back(profile().Money);
        }
        return seen;
    }
};

TEST_F(HudAddCoinsTest, TwoThousandFiveHundredArriveInTenStepsOfTwoHundredFifty) {
    profile().Money = 1'000;
    startMenu();
    // Saves are counted by their debug lines, and starting the menu may log some too, so the tests
    // compare with the count taken here.
    const int savesBefore = profileSaves();
    const std::vector<std::uint32_t> seen = balancesWhile(2'500);
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1250, 1500, 1750, 2000, 2250, 2500, 2750, 3000, 3250, 3500}));
    EXPECT_EQ(profileSaves() - savesBefore, 11) << "ten steps and the remainder each refresh and save";
    EXPECT_EQ(menu->Money->text, "3500");
    EXPECT_EQ(menu->AddMoney->text, "+ 2500");
    // The alpha is taken from the label itself, as it belongs to the fade; only the green is
    // checked.
    EXPECT_EQ(menu->AddMoney->faceColor, glm::vec4(0.0f, 1.0f, 0.0f, menu->AddMoney->faceColor.a));
}

// 7 / 10 is 0 in whole numbers, so the ten steps save without changing the balance and the
// remainder of 7 brings everything at the end.
TEST_F(HudAddCoinsTest, SevenCoinsComeAsTenEmptyStepsAndTheRemainderLast) {
    startMenu();
    const int savesBefore = profileSaves();
    menu->StartCoroutine("AddCoins", Menu::coinsArgument(7));
    wait(0.55);
    EXPECT_EQ(profile().Money, 0u) << "the remainder comes no sooner than 0.55 s";
    EXPECT_EQ(profileSaves() - savesBefore, 10);
    wait(0.15);
    EXPECT_EQ(profile().Money, 7u);
    EXPECT_EQ(profileSaves() - savesBefore, 11);
}

TEST_F(HudAddCoinsTest, OverlappingCountsEachAddTheirOwnAndTheLastOneIsShown) {
    profile().Money = 100;
    startMenu();
    menu->StartCoroutine("AddCoins", Menu::coinsArgument(2'500));
    // Short enough that the first count is still running when the second starts.
    wait(0.1);
    menu->StartCoroutine("AddCoins", Menu::coinsArgument(7));
    wait(1.5);
    // 100 + 2,500 + 7: neither count restarts or overwrites the other, though they share the
    // balance and the label.
    EXPECT_EQ(profile().Money, 2'607u);
    EXPECT_EQ(menu->AddMoney->text, "+ 7");
    EXPECT_TRUE(menu->AddMoney->object().GetComponent<engine::Animator>()->isInState("Idle"))
        << "the floating change has faded";
}

// Each step is 300,000,000, so the first already takes 4,000,000,000 past the 32-bit limit. The
// balance stops there instead of wrapping round, while the label still shows the full amount.
TEST_F(HudAddCoinsTest, AmountsAboveTheSignedRangeArriveWholeAndTheBalanceStopsAtTheMaximum) {
    profile().Money = 4'000'000'000u;
    startMenu();
    menu->StartCoroutine("AddCoins", Menu::coinsArgument(3'000'000'000u));
    wait(1.0);
    EXPECT_EQ(profile().Money, 4'294'967'295u);
    EXPECT_EQ(menu->AddMoney->text, "+ 3000000000");
}

}  // namespace
