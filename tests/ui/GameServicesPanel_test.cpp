/*
 * Checks the list panel in a small UI scene: it is built hidden, filled and opened by show(), and
 * closed by its button. Rows are looked up by object name, and successive show() calls on one
 * panel reveal what is left over from the list before. The last tests need no scene and check how
 * achievements and leaderboards become the text lines that such a panel can show.
 */
#include "ui/GameServicesPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiTestScene.h"

namespace {

using engine::GameServicesClient;
using holdfast::GameServicesPanel;

class ServicesPanelTest : public ::testing::Test {
protected:
    GameServicesPanel& build() { return GameServicesPanel::build(ui.scene, "Board", "Scores", "Close"); }
    // Gives null for a row that was never made. Hidden rows must be found as well, since the tests
    // read their active flag after the list has shrunk.
    engine::Label* row(int index) const {
        engine::SceneObject* found = engine::UiLookup::find(ui.scene, "BoardRow" + std::to_string(index));
        return found ? found->GetComponent<engine::Label>() : nullptr;
    }

    enginetest::UiTestScene ui;
};

TEST_F(ServicesPanelTest, ShowsOneRowPerLineAndHidesRowsLeftFromALongerList) {
    GameServicesPanel& panel = build();
    EXPECT_FALSE(panel.isShown()) << "built hidden";
    panel.show({"first", "second", "third"});
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(panel.title->text, "Scores");
    // Asserted rather than expected, because the lines below dereference the rows.
    for (int i = 0; i < 3; ++i) ASSERT_NE(row(i), nullptr);
    EXPECT_EQ(row(1)->text, "second");

    // The two surplus rows still exist after the shorter list, so they have to be switched off or
    // "second" and "third" would stay visible.
    panel.show({"only"});
    EXPECT_EQ(row(0)->text, "only");
    EXPECT_TRUE(row(0)->object().activeSelf());
    EXPECT_FALSE(row(1)->object().activeSelf());
    EXPECT_FALSE(row(2)->object().activeSelf());
}

TEST_F(ServicesPanelTest, ALongListShrinksItsRowsToFitBetweenTheTitleAndTheButton) {
    GameServicesPanel& panel = build();
    panel.show(std::vector<std::string>(40, "line"));
    // Forty rows share the area equally. The last one starts 39 row heights below the first, and y
    // is negative because it runs downwards.
    const float height = GameServicesPanel::RowsAreaHeight / 40.0f;
    const auto& last = row(39)->object().RequireComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(last.sizeDelta.y, height);
    EXPECT_FLOAT_EQ(last.anchoredPosition.y, -39.0f * height);

    // The same row grows back for a short list, but only to MaxRowHeight: a single line does not
    // fill the whole area.
    panel.show({"short"});
    EXPECT_FLOAT_EQ(row(0)->object().RequireComponent<engine::RectTransform>().sizeDelta.y,
                    GameServicesPanel::MaxRowHeight);
}

TEST_F(ServicesPanelTest, TheCloseButtonHidesThePanelAndItsBackdropTakesOtherPresses) {
    GameServicesPanel& panel = build();
    panel.show({"a"});
    const auto close = engine::UiLookup::screenPointOf(ui.scene, "BoardClose");
    ASSERT_TRUE(close.has_value());
    ui.tap({20.0f, 960.0f});
    EXPECT_TRUE(panel.isShown()) << "a press beside the button changes nothing";
    ui.tap(*close);
    EXPECT_FALSE(panel.isShown());
}

struct AchievementLineCase {
    GameServicesClient::Achievement achievement;
    const char* line;
};

class AchievementLineTest : public ::testing::TestWithParam<AchievementLineCase> {};

TEST_P(AchievementLineTest, ShowsWholePercentsUpToOneHundredAndATickOnceUnlocked) {
    EXPECT_EQ(GameServicesPanel::achievementLines({GetParam().achievement}),
              std::vector<std::string>{GetParam().line});
}

// 37.9 is cut to 37, not rounded to 38, and values outside 0 to 100 are clamped. The tick follows
// the unlocked flag and not the figure, so "c" reaches 100% without one.
INSTANTIATE_TEST_SUITE_P(Lines, AchievementLineTest,
                         ::testing::Values(AchievementLineCase{{"a", 37.9, false}, "a  37%"},
                                           AchievementLineCase{{"b", 100.0, true}, "b  100% \u2713"},
                                           AchievementLineCase{{"c", 250.0, false}, "c  100%"},
                                           AchievementLineCase{{"d", -4.0, false}, "d  0%"}));

// The fourth score, 10, is dropped, and the board without scores keeps its heading above the dash.
TEST(LeaderboardLinesTest, EachBoardShowsItsBestThreeRankedOrADashWithoutScores) {
    const std::vector<GameServicesClient::Leaderboard> boards{{"valley", {340, 200, 90, 10}}, {"ice", {}}};
    EXPECT_EQ(GameServicesPanel::leaderboardLines(boards),
              (std::vector<std::string>{"valley", "    1. 340", "    2. 200", "    3. 90", "ice", "    -"}));
}

}  // namespace
