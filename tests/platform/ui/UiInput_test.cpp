/*
 * Checks how a pointer press finds its way to a widget: which of several stacked widgets takes it,
 * when press and release make a click, and what the click sets off. UiTestScene builds canvases
 * and widgets, feeds in pointer frames and collects the names of clicked buttons in clicks. Tables
 * drive the first three groups. The tests after them follow modal panels, listeners, visuals,
 * toggles and copied templates step by step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiTestScene.h"
#include "platform/scene/Probe.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Toggle.h"

namespace {
using namespace engine;
using enginetest::Probe;
using enginetest::UiTestScene;

// The middle of a 1080 by 1920 screen. Widgets are stacked on this point so that one tap has to
// choose between them.
const glm::vec2 centre{540, 960};

// Which widget a tap on the centre of the screen reaches, for stacks built differently.
struct StackCase {
    const char* name;
    std::function<void(UiTestScene&)> build;
    // Empty when the press must be swallowed before it reaches a button.
    std::vector<std::string> expectedClicks;
};

void PrintTo(const StackCase& c, std::ostream* os) {
    *os << c.name;
}

// What lies on top takes the press: a later sibling over an earlier one, a child over its parent,
// a higher sort order over a lower one. An image blocks the press unless raycastTarget or enabled
// is off, and a shown modal panel blocks what lies beneath it.
const StackCase stackCases[] = {
    {"LaterSiblingOverEarlier",
     [](UiTestScene& ui) {
         SceneObject& canvas = ui.canvas("Canvas").object();
         ui.button("Below", canvas, centre);
         ui.button("Above", canvas, centre);
     },
     {"Above"}},
    {"ChildOverParent",
     [](UiTestScene& ui) {
         SceneObject& parent = ui.button("Parent", ui.canvas("Canvas").object(), centre, {600, 600}).object();
         // The position is relative to the parent. In the 600 by 600 parent around the centre,
         // {300, 300} is that same centre, so both buttons lie under the tap.
         ui.button("Child", parent, {300, 300});
     },
     {"Child"}},
    {"HigherSortOrderOverLaterCanvas",
     [](UiTestScene& ui) {
         // Made first on purpose: by order of creation Back would be on top, so the sort order has
         // to outweigh it.
         ui.button("Front", ui.canvas("FrontCanvas", 1).object(), centre);
         ui.button("Back", ui.canvas("BackCanvas", 0).object(), centre);
     },
     {"Front"}},
    {"BlockingImageTakesThePress",
     [](UiTestScene& ui) {
         SceneObject& canvas = ui.canvas("Canvas").object();
         ui.button("Covered", canvas, centre);
         // An alpha of 0 makes the image invisible, but it still takes the press.
         ui.image("DeadZone", canvas, centre, {1080, 1920}).color = glm::vec4(0.0f);
     },
     {}},
    {"ImageThatIsNoRaycastTargetLetsThePressThrough",
     [](UiTestScene& ui) {
         SceneObject& canvas = ui.canvas("Canvas").object();
         ui.button("Covered", canvas, centre);
         ui.image("Glow", canvas, centre, {1080, 1920}).raycastTarget = false;
     },
     {"Covered"}},
    {"DisabledImageLetsThePressThrough",
     [](UiTestScene& ui) {
         SceneObject& canvas = ui.canvas("Canvas").object();
         ui.button("Covered", canvas, centre);
         ui.image("Hidden", canvas, centre, {1080, 1920}).enabled = false;
     },
     {"Covered"}},
    {"LabelAndIconOfAButtonLeaveThePressToIt",
     [](UiTestScene& ui) {
         SceneObject& button = ui.button("Button", ui.canvas("Canvas").object(), centre).object();
         ui.widget("Caption", button, {100, 50}, {200, 100}).AddComponent<Label>().text = "Play";
         // Caption and icon lie over the button. The click goes to the button all the same,
         // because they are its children.
         ui.image("Icon", button, {100, 50}, {50, 50});
     },
     {"Button"}},
    {"ModalPanelCoversEverythingBeneathItWhereverThePressLands",
     [](UiTestScene& ui) {
         SceneObject& canvas = ui.canvas("Canvas").object();
         ui.button("Covered", canvas, centre);
         // The sheet is 50 by 50 around (100, 100), so the tap at (540, 960) lands well outside it
         // and is blocked all the same.
         ui.widget("Sheet", canvas, {100, 100}, {50, 50}).AddComponent<ModalPanel>();
     },
     {}},
    {"ModalPanelOnAnotherCanvasCoversTheCanvasesBelow",
     [](UiTestScene& ui) {
         ui.button("Covered", ui.canvas("Game", 0).object(), centre);
         // The panel sits on the canvas object itself. Its sort order of 10 puts it above Game
         // with 0, so it blocks across canvases.
         ui.canvas("Overlay", 10).object().AddComponent<ModalPanel>();
     },
     {}},
    {"ButtonsOnTheModalPanelAndOverItStillTakePresses",
     [](UiTestScene& ui) {
         SceneObject& canvas = ui.canvas("Canvas").object();
         SceneObject& sheet = ui.widget("Sheet", canvas, centre, {1080, 1920});
         sheet.AddComponent<ModalPanel>();
         // The sheet is as large as the screen and centred on it, so this point in its own
         // coordinates is the centre again.
         ui.button("OnTheSheet", sheet, {540, 960});
     },
     {"OnTheSheet"}},
    {"HiddenModalPanelCoversNothing",
     [](UiTestScene& ui) {
         SceneObject& canvas = ui.canvas("Canvas").object();
         ui.button("Below", canvas, centre);
         SceneObject& sheet = ui.widget("Sheet", canvas, centre, {1080, 1920});
         sheet.AddComponent<ModalPanel>();
         // An inactive panel must not block; otherwise closing a dialog would leave the widgets
         // beneath it dead.
         sheet.SetActive(false);
     },
     {"Below"}},
    {"AmongEqualSortOrdersTheLaterMadeObjectIsOnTopWheneverItsCanvasCame",
     [](UiTestScene& ui) {
         SceneObject& early = ui.scene.CreateObject("EarlyCanvas");
         ui.button("Later", ui.canvas("LaterCanvas", 0).object(), centre);
         // The older object gets its canvas only after LaterCanvas is complete. If the order of
         // adding canvases decided, Early would be on top; what decides is the order in which the
         // objects were made.
         early.AddComponent<Canvas>();
         ui.button("Early", early, centre);
     },
     {"Later"}},
    {"InactiveCanvasIsNotHit",
     [](UiTestScene& ui) {
         ui.button("Back", ui.canvas("BackCanvas", 0).object(), centre);
         Canvas& front = ui.canvas("FrontCanvas", 1);
         ui.button("Front", front.object(), centre);
         // With its sort order of 1 this canvas would win the press if inactive ones were still
         // considered.
         front.object().SetActive(false);
     },
     {"Back"}},
};

class TopmostCase : public ::testing::TestWithParam<StackCase> {};

TEST_P(TopmostCase, TopmostRaycastTargetTakesThePress) {
    UiTestScene ui;
    GetParam().build(ui);
    ui.tap(centre);
    EXPECT_EQ(ui.clicks, GetParam().expectedClicks);
}

INSTANTIATE_TEST_SUITE_P(Stacks, TopmostCase, ::testing::ValuesIn(stackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pointer paths over two side-by-side buttons: A around (300,960), B around (780,960).
struct PathCase {
    const char* name;
    std::vector<std::pair<bool, glm::vec2>> frames;  // held, position
    std::vector<std::string> expectedClicks;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

// A and B lie at the same height, so a drag can go from one to the other, and nowhere lies off
// both.
const glm::vec2 onA{300, 960}, onB{780, 960}, nowhere{540, 300};

// A click needs the press and the release over the same button, and the way between them does not
// matter: leaving A and coming back still counts. onA + 20.0f adds 20 on both axes and gives (320,
// 980), a small wobble of the finger. A press begun elsewhere does not become a click by sliding
// onto A.
const PathCase pathCases[] = {
    {"PressAndReleaseOnA", {{true, onA}, {false, onA}}, {"A"}},
    {"HeldOverSeveralFrames", {{true, onA}, {true, onA + 20.0f}, {true, onA}, {false, onA}}, {"A"}},
    {"ReleasedOverTheOther", {{true, onA}, {true, onB}, {false, onB}}, {}},
    {"ReleasedOverNothing", {{true, onA}, {false, nowhere}}, {}},
    {"DraggedOffAndBack", {{true, onA}, {true, nowhere}, {true, onA}, {false, onA}}, {"A"}},
    {"PressedElsewhereReleasedOver", {{true, nowhere}, {true, onA}, {false, onA}}, {}},
    {"PressedOnOtherReleasedOver", {{true, onB}, {false, onA}}, {}},
    {"HoverWithoutPress", {{false, onA}, {false, onA}}, {}},
};

class ClickPathCase : public ::testing::TestWithParam<PathCase> {};

TEST_P(ClickPathCase, ClickFiresOnReleaseOverThePressedButtonOnly) {
    UiTestScene ui;
    SceneObject& canvas = ui.canvas("Canvas").object();
    ui.button("A", canvas, onA);
    ui.button("B", canvas, onB);
    for (const auto& [held, at] : GetParam().frames) ui.pointer(held, at);
    // Clicks are collected over the whole path, so one fired at the press instead of the release
    // would show in the cases that expect none.
    EXPECT_EQ(ui.clicks, GetParam().expectedClicks);
}

INSTANTIATE_TEST_SUITE_P(Paths, ClickPathCase, ::testing::ValuesIn(pathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Something happens to the button before the press and/or while it is held; no click may follow.
struct BlockedCase {
    const char* name;
    std::function<void(Button&)> beforePress;
    std::function<void(Button&)> whileHeld;
};

void PrintTo(const BlockedCase& c, std::ostream* os) {
    *os << c.name;
}

// Fills the step that a case does not use, so the test can call both steps without checking for an
// empty function.
const auto nothing = [](Button&) {};
const auto notInteractable = [](Button& b) { b.interactable = false; };

// The button must be able to take a click at the press and still at the release.
// "InteractableOnlyAfterThePress" is usable again by the release and gets none, because the press
// was not accepted. Switching off the parent counts like switching off the button itself. In
// "DestroyedWhileHeld" the release arrives for a button that is gone.
const BlockedCase blockedCases[] = {
    {"NotInteractable", notInteractable, nothing},
    {"MadeNotInteractableWhileHeld", nothing, notInteractable},
    {"InteractableOnlyAfterThePress", notInteractable, [](Button& b) { b.interactable = true; }},
    {"Inactive", [](Button& b) { b.object().SetActive(false); }, nothing},
    {"DeactivatedWhileHeld", nothing, [](Button& b) { b.object().SetActive(false); }},
    {"ParentDeactivatedWhileHeld", nothing, [](Button& b) { b.object().parent()->SetActive(false); }},
    {"ButtonDisabled", [](Button& b) { b.enabled = false; }, nothing},
    {"DestroyedWhileHeld", nothing, [](Button& b) { b.scene().Destroy(b.object()); }},
};

class BlockedClickCase : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedClickCase, ButtonThatCannotTakeAClickGetsNone) {
    const BlockedCase& c = GetParam();
    UiTestScene ui;
    // A layer between canvas and button, so that a case can switch off the parent and leave the
    // canvas alone.
    SceneObject& panel = ui.widget("Panel", ui.canvas("Canvas").object(), centre, {1080, 1920});
    Button& button = ui.button("Ok", panel, centre);
    c.beforePress(button);
    ui.pointer(true, centre);
    // A case may destroy the button here, so the reference must not be used after this call.
    c.whileHeld(button);
    ui.pointer(false, centre);
    EXPECT_TRUE(ui.clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(Blocked, BlockedClickCase, ::testing::ValuesIn(blockedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiInputTest, TheScreenCountsAsCoveredExactlyWhileAModalPanelIsShown) {
    UiTestScene ui;
    SceneObject& canvas = ui.canvas("Canvas").object();
    EXPECT_FALSE(ModalPanel::anyShown(ui.scene));
    SceneObject& sheet = ui.widget("Sheet", canvas, centre, {100, 100});
    ModalPanel& modal = sheet.AddComponent<ModalPanel>();
    EXPECT_TRUE(ModalPanel::anyShown(ui.scene));
    // The panel itself is unchanged; whether it is shown also depends on the objects above it.
    canvas.SetActive(false);
    EXPECT_FALSE(ModalPanel::anyShown(ui.scene)) << "hidden with its canvas";
    canvas.SetActive(true);
    modal.enabled = false;
    EXPECT_FALSE(ModalPanel::anyShown(ui.scene)) << "switched off";
    // Switched on again first, so that the last check can fail only because of the Destroy and not
    // because the panel was still disabled.
    modal.enabled = true;
    ui.scene.Destroy(sheet);
    ui.pointer(false, centre);
    EXPECT_FALSE(ModalPanel::anyShown(ui.scene)) << "destroyed";
}

TEST(UiInputTest, FaultingListenerIsLoggedAndTheOthersStillRun) {
    UiTestScene ui;
    Button& button = ui.button("Ok", ui.canvas("Canvas").object(), centre);
    Probe& probe = ui.scene.CreateObject("Menu").AddComponent<Probe>();
    // Two listeners fail, one bound by name and one added as a function. Each stands before one
    // that must still run, so a fault that ended the round of calls would leave ticks at 0 or
    // lastRan false.
    button.onClick.bind(probe, "Fail");
    button.onClick.bind(probe, "Tick");
    button.onClick.add([] { throw Fault("listener broke"); });
    bool lastRan = false;
    button.onClick.add([&] { lastRan = true; });

    ui.tap(centre);
    EXPECT_EQ(probe.ticks, 1);
    EXPECT_TRUE(lastRan);
    EXPECT_EQ(ui.clicks, std::vector<std::string>{"Ok"});
    ASSERT_EQ(ui.logLines.size(), 2u);
    // For a bound operation the line names the object, the event and the operation, which is
    // enough to find the faulty binding.
    EXPECT_NE(ui.logLines[0].find("Button on 'Ok' onClick Fail: deliberate"), std::string::npos)
        << ui.logLines[0];
    EXPECT_NE(ui.logLines[1].find("listener broke"), std::string::npos) << ui.logLines[1];
}

TEST(UiInputTest, PressedVisualFollowsThePointerWhileHeld) {
    UiTestScene ui;
    Button& button = ui.button("Ok", ui.canvas("Canvas").object(), centre);
    EXPECT_EQ(button.visual(), Selectable::Visual::Normal);
    ui.pointer(true, centre);
    EXPECT_EQ(button.visual(), Selectable::Visual::Pressed);
    EXPECT_TRUE(ui.events->isPointerOverUi());
    // The pointer is still held but off the button, so the pressed look goes and comes back with
    // the pointer. This matches the click rule, where a release out here gives no click.
    ui.pointer(true, nowhere);
    EXPECT_EQ(button.visual(), Selectable::Visual::Normal);
    EXPECT_FALSE(ui.events->isPointerOverUi());
    ui.pointer(true, centre);
    EXPECT_EQ(button.visual(), Selectable::Visual::Pressed);
    ui.pointer(false, centre);
    EXPECT_EQ(button.visual(), Selectable::Visual::Normal);
    // The look changes at once, without waiting for another pointer frame.
    button.interactable = false;
    EXPECT_EQ(button.visual(), Selectable::Visual::Disabled);
}

// Records the value a toggle binding passes.
struct Switchboard : ComponentOf<Switchboard> {
    static constexpr const char* TypeName = "Switchboard";
    std::vector<bool> heard;
    void Changed(bool on) { heard.push_back(on); }
    const OperationTable& operations() const override {
        // Ties the name that bindValue is given to the method. The static table is built on the
        // first call and shared by later ones, so returning a reference to it is sound.
        static const OperationTable table = OperationsOf<Switchboard>().op("Changed", &Switchboard::Changed);
        return table;
    }
};

TEST(UiInputTest, ToggleNotifiesOnlyOnAChangeTellsOnlyOfPressesAndShowsItsMarkWhileOn) {
    UiTestScene ui;
    SceneObject& canvas = ui.canvas("Canvas").object();
    SceneObject& object = ui.image("Consent", canvas, centre, {200, 100}).object();
    Toggle& toggle = object.AddComponent<Toggle>();
    // The toggle switches this object on and off with its value, which is why the test reads
    // activeSelf to see the mark.
    toggle.graphic = &ui.image("Mark", object, {100, 50}, {50, 50}).object();
    auto& board = ui.scene.CreateObject("Board").AddComponent<Switchboard>();
    toggle.onValueChanged.bindValue(board, "Changed");
    std::vector<bool> heard;
    toggle.onValueChanged.add([&](bool on) { heard.push_back(on); });
    int presses = 0;
    toggle.onClick.add([&] { ++presses; });

    // Leaves the toggle off and brings the mark in line with that, without telling a listener.
    toggle.setIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.graphic->activeSelf());
    // Already off, so nobody is told. Of the next two calls the first changes the value and is
    // heard, and the second repeats it and is not.
    toggle.setIsOn(false);
    toggle.setIsOn(true);
    toggle.setIsOn(true);
    EXPECT_TRUE(toggle.graphic->activeSelf());
    // Switches off silently, so heard still holds one entry and the tap below turns the toggle on
    // again.
    toggle.setIsOnWithoutNotify(false);
    ui.tap(centre);  // a click on the toggle (its mark is under it, so the press reaches it too)
    EXPECT_TRUE(toggle.isOn());
    // This is (580, 1000), 40 off the centre on both axes: inside the 200 by 100 toggle, which
    // reaches 100 and 50 from it, but outside the mark, which reaches 25.
    ui.tap(centre + 40.0f);
    EXPECT_FALSE(toggle.isOn());
    // The first true comes from setIsOn(true), the second from the first tap and the false from
    // the second tap. Repeats and silent changes leave no entry.
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(board.heard, heard);
    EXPECT_EQ(presses, 2) << "the two taps, not the changes made by code";
    EXPECT_FALSE(toggle.graphic->activeSelf());
}

TEST(UiInputTest, CopiedButtonKeepsItsBindingsInsideTheCopyButNotRuntimeListeners) {
    UiTestScene ui;
    SceneObject& canvas = ui.canvas("Canvas").object();
    SceneObject& prefab = ui.scene.CreateTemplate("Card");
    // Puts the button on the centre, so that the copy made under the canvas lies beneath the tap.
    prefab.AddComponent<RectTransform>().place({0, 0}, centre, {200, 100});
    prefab.AddComponent<Image>();
    Button& original = prefab.AddComponent<Button>();
    // A child of the template, so it is copied along with the button; the probe on Menu lies
    // outside and is not.
    Probe& inner = ui.scene.CreateObject("Counter", &prefab).AddComponent<Probe>();
    Probe& outer = ui.scene.CreateObject("Menu").AddComponent<Probe>();
    original.onClick.bind(inner, "Tick");
    original.onClick.bind(outer, "Tick");
    bool runtimeRan = false;
    original.onClick.add([&] { runtimeRan = true; });

    // The copy's bindings are redirected where their target was copied too: the one to Counter now
    // means the copy's Counter, the one to Menu still means the same Menu. The function added at
    // run time is not carried over.
    SceneObject& copy = ui.scene.Instantiate(prefab, &canvas);
    ui.tap(centre);
    EXPECT_EQ(copy.GetChild(0).RequireComponent<Probe>().ticks, 1);
    // The template's own counter stays at 0. A binding copied as it was would have raised this one
    // and left the copy's at 0.
    EXPECT_EQ(inner.ticks, 0);
    EXPECT_EQ(outer.ticks, 1);
    EXPECT_FALSE(runtimeRan);
}

}  // namespace
