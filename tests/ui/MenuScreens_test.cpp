/*
 * Checks the screens the menu holds once startMenu has run: that the widgets exist under the
 * expected names and parents, that the state machine shows one screen at a time, and that the game
 * over buttons and the coin change work. Tests of screen switching call useScreenMachine before
 * startMenu and let a frame pass after each trigger; the others keep the fixture's still machine.
 * Names count as much as pointers here, because the ui snapshot is keyed by them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "content/MenuScreensBuilder.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSnapshot.h"

namespace {

using holdfast::Menu;
using holdfast::MenuScreensBuilder;

class ScreensTest : public menutest::MenuFixture {
protected:
    // The menu plays the screens' own state machine instead of the fixture's still one.
    void useScreenMachine() {
        // Without this the triggers set by the menu would switch no screens.
        menu->object().RequireComponent<engine::Animator>().setController(
            MenuScreensBuilder::screenMachine());
    }
    std::vector<std::string> shownScreens() const {
        std::vector<std::string> shown;
        // The order is fixed and each active screen is listed, so comparing with a single name
        // also fails when two screens are active or none is.
        for (const engine::SceneObject* screen : {menu->NotGameUI, menu->GameUI, menu->GameOverUI})
            if (screen->activeSelf()) shown.push_back(screen->name);
        return shown;
    }
};

// Every widget the menu holds from the screens, with the name it must carry.
struct Field {
    const char* name;
    // A plain function pointer, so the entries must be lambdas without captures. It gives null if
    // the menu does not hold the widget.
    const engine::SceneObject* (*of)(const Menu& menu);
};

template <class Widget>
const engine::SceneObject* objectOf(const Widget* widget) {
    // Null is passed on, so the test can report the missing widget by name instead of crashing on
    // it.
    return widget != nullptr ? &widget->object() : nullptr;
}

TEST_F(ScreensTest, EveryScreenWidgetTheMenuHoldsIsBuiltAndNamedAfterItsField) {
    // The entries that return a scene object directly spell out their return type. Without it the
    // lambda would return a non-const pointer and would not convert to the function pointer in
    // Field. Entries through objectOf already have the right type.
    const std::vector<Field> fields{
        {"NotGameUI", [](const Menu& m) -> const engine::SceneObject* { return m.NotGameUI; }},
        {"GameOverUI", [](const Menu& m) -> const engine::SceneObject* { return m.GameOverUI; }},
        {"_Credits", [](const Menu& m) -> const engine::SceneObject* { return m._Credits; }},
        {"privacyPolicy", [](const Menu& m) -> const engine::SceneObject* { return m.privacyPolicy; }},
        {"FingerColorChoice",
         [](const Menu& m) -> const engine::SceneObject* { return m.FingerColorChoice; }},
        {"Money", [](const Menu& m) { return objectOf(m.Money); }},
        {"AddMoney", [](const Menu& m) { return objectOf(m.AddMoney); }},
        {"ExtractCount", [](const Menu& m) { return objectOf(m.ExtractCount); }},
        {"ShieldCount", [](const Menu& m) { return objectOf(m.ShieldCount); }},
        {"SlowerCount", [](const Menu& m) { return objectOf(m.SlowerCount); }},
        {"ThemeName", [](const Menu& m) { return objectOf(m.ThemeName); }},
        {"Instruction", [](const Menu& m) { return objectOf(m.Instruction); }},
        {"BestScore", [](const Menu& m) { return objectOf(m.BestScore); }},
        {"Lock", [](const Menu& m) { return objectOf(m.Lock); }},
        {"LoadingBar", [](const Menu& m) { return objectOf(m.LoadingBar); }},
        {"BtnNextTheme", [](const Menu& m) { return objectOf(m.BtnNextTheme); }},
        {"BtnPreviousTheme", [](const Menu& m) { return objectOf(m.BtnPreviousTheme); }},
        {"GameOverScore", [](const Menu& m) { return objectOf(m.GameOverScore); }},
        {"GameOverResources", [](const Menu& m) { return objectOf(m.GameOverResources); }},
        {"GameOverMoney", [](const Menu& m) { return objectOf(m.GameOverMoney); }},
        {"GameOverBest", [](const Menu& m) { return objectOf(m.GameOverBest); }},
        {"GameOverNewRecord", [](const Menu& m) { return objectOf(m.GameOverNewRecord); }},
        {"GameOverReturn", [](const Menu& m) { return objectOf(m.GameOverReturn); }},
        {"GameOverRetry", [](const Menu& m) { return objectOf(m.GameOverRetry); }},
        {"RetryProgress", [](const Menu& m) { return objectOf(m.RetryProgress); }},
        {"Agree", [](const Menu& m) { return objectOf(m.Agree); }},
        {"Decline", [](const Menu& m) { return objectOf(m.Decline); }},
    };
    startMenu();
    const nlohmann::json ui = engine::uiSnapshot(*scene);
    for (const Field& field : fields) {
        const engine::SceneObject* object = field.of(*menu);
        // An assertion rather than an expectation, because the next line reads through the
        // pointer.
        ASSERT_NE(object, nullptr) << field.name;
        EXPECT_EQ(object->name, field.name);
        EXPECT_TRUE(ui.contains(field.name)) << field.name << " is missing from the ui snapshot";
    }
    // These two buttons have no row in the table above and are looked up by name alone.
    for (const char* button : {"BtnShop", "BtnOptions"}) EXPECT_TRUE(ui.contains(button)) << button;
    EXPECT_EQ(ui.at("Money").at("text"), "0");
}

TEST_F(ScreensTest, TheMenuObjectIsPutInTheCanvasAndTheRetryGaugeGoesWithTheRetryButton) {
    startMenu();
    EXPECT_EQ(menu->object().parent(), scene->Find("Canvas"));
    // Being below the button, the gauge disappears together with it when no retry is offered.
    EXPECT_TRUE(menu->RetryProgress->object().isDescendantOf(menu->GameOverRetry->object()));
    EXPECT_EQ(menu->LoadingBar->object().parent()->name, "LoadingPanel");
}

struct FlowCase {
    const char* name;
    // Set one after another, with a frame after each.
    std::vector<std::string> triggers;
    const char* shown;
};

class ScreenFlowTest : public ScreensTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(ScreenFlowTest, EachTriggerShowsExactlyOneScreen) {
    useScreenMachine();
    startMenu();
    // The first frame lets the machine enter its starting state, which must show the main screen
    // before any trigger.
    wait(FrameSeconds);
    EXPECT_EQ(shownScreens(), std::vector<std::string>{"NotGameUI"});
    for (const std::string& trigger : GetParam().triggers) {
        menu->animator->SetTrigger(trigger);
        // Each trigger needs its own frame to be used up. Two Next triggers set in the same frame
        // would count as one, and the tutorial run would stop a step short.
        wait(FrameSeconds);
    }
    // Only the last screen is compared; the shorter flows cover steps that the longer ones pass
    // through.
    EXPECT_EQ(shownScreens(), std::vector<std::string>{GetParam().shown});
}

// The tutorial takes two Next triggers to reach the run display, but a game over is already
// accepted after the first.
INSTANTIATE_TEST_SUITE_P(
    Flows, ScreenFlowTest,
    ::testing::Values(FlowCase{"Play", {"Play"}, "GameUI"},
                      FlowCase{"GameOver", {"Play", "GameOver"}, "GameOverUI"},
                      FlowCase{"Retry", {"Play", "GameOver", "Retry"}, "GameUI"},
                      FlowCase{"Return", {"Play", "GameOver", "Return"}, "NotGameUI"},
                      FlowCase{"TutorialRun", {"Tutorial", "Next", "Next"}, "GameUI"},
                      FlowCase{"TutorialGameOver", {"Tutorial", "Next", "GameOver"}, "GameOverUI"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, TheGameOverButtonsReturnToTheMenuAndAskForTheRevive) {
    useScreenMachine();
    startMenu();
    playRun(4, 0);
    // Lets the game over trigger take effect before the buttons are used.
    wait(FrameSeconds);
    menu->GameOverRetry->performClick();
    // The click only notes the wanted reward. No time passes for an advertisement, so the run
    // stays over and the return button can be tried next.
    EXPECT_EQ(menu->reward, "Revive");
    menu->GameOverReturn->performClick();
    wait(FrameSeconds);
    EXPECT_FALSE(menu->isInGame);
    EXPECT_EQ(shownScreens(), std::vector<std::string>{"NotGameUI"});
}

TEST_F(ScreensTest, TheCoinChangeShowsRisesAndFadesOut) {
    startMenu();
    engine::Label& change = *menu->AddMoney;
    EXPECT_FLOAT_EQ(change.faceColor.a, 0.0f) << "hidden until a change";
    // The coroutine is started by name, with the amount packed by coinsArgument.
    menu->StartCoroutine("AddCoins", Menu::coinsArgument(30));
    // Almost opaque after one frame, partly faded 0.6 seconds later and gone after one more
    // second. The bounds are wide, so small changes to the fade do not break the test.
    wait(FrameSeconds);
    EXPECT_GT(change.faceColor.a, 0.9f);
    wait(0.6);
    EXPECT_GT(change.faceColor.a, 0.0f);
    EXPECT_LT(change.faceColor.a, 0.9f);
    wait(1.0);
    EXPECT_FLOAT_EQ(change.faceColor.a, 0.0f);
    // Being back in Idle shows that the animation has ended and is not merely transparent at this
    // moment.
    EXPECT_TRUE(change.object().RequireComponent<engine::Animator>().isInState("Idle"));
}

}  // namespace
