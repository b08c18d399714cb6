/*
 * Builds small widget trees and checks two ways of reaching widgets by name: the JSON state from
 * uiSnapshot(), and the object or screen point from UiLookup. The first test compares one whole
 * snapshot, so an extra or lost entry fails just as a wrong value does. The second passes a
 * looked-up point to tap() and reads the click back from the scene.
 */
#include "platform/ui/UiSnapshot.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLookup.h"

namespace {
using namespace engine;
using enginetest::UiTestScene;

TEST(UiSnapshotTest, NamedWidgetsReportTheirState) {
    UiTestScene ui;
    SceneObject& canvas = ui.canvas("Canvas").object();
    auto& money = ui.widget("Money", canvas, {100, 100}, {300, 80}).AddComponent<Label>();
    money.text = "100<size=30>K";
    money.faceColor = {1.0f, 0.0f, 0.0f, 1.0f};
    auto& clock = ui.image("Clock", canvas, {100, 300}, {80, 80});
    clock.fillAmount = 0.05f;
    clock.fillMethod = Image::FillMethod::Radial360;
    // Alpha is not part of the reported colour; 0.5 * 255 = 127.5 rounds up to 128, hex 80, which
    // gives #80FF00.
    clock.color = {0.5f, 1.0f, 0.0f, 0.3f};
    ui.button("BtnShop", canvas, {500, 300}).interactable = false;
    SceneObject& panel = ui.widget("OptionsPanel", canvas, {540, 960}, {800, 800});
    panel.SetActive(false);
    SceneObject& consent = ui.image("togglePrivacyPolicy", panel, {400, 400}, {100, 100}).object();
    consent.AddComponent<Toggle>().setIsOnWithoutNotify(true);
    ui.widget("VersionLabel", panel, {400, 100}, {300, 50}).AddComponent<Text>().text = "1.0.0";
    // These three must stay out of the snapshot: the first has no name, the second no
    // RectTransform, the third no canvas above it.
    ui.widget("", canvas, {0, 0}, {10, 10});
    ui.scene.CreateObject("NoRectTransform", &canvas);
    ui.scene.CreateObject("OutsideTheCanvas").AddComponent<RectTransform>();

    // The active flag takes the parents into account: VersionLabel was not switched off itself but
    // reports false under the inactive OptionsPanel.
    const nlohmann::json expected = {
        {"Money", {{"active", true}, {"text", "100<size=30>K"}, {"color", "#FF0000"}}},
        {"Clock", {{"active", true}, {"color", "#80FF00"}, {"fill", 0.05}}},
        {"BtnShop", {{"active", true}, {"color", "#FFFFFF"}, {"fill", 1.0}, {"interactable", false}}},
        {"OptionsPanel", {{"active", false}}},
        {"togglePrivacyPolicy",
         {{"active", false}, {"color", "#FFFFFF"}, {"fill", 1.0}, {"interactable", true}, {"on", true}}},
        {"VersionLabel", {{"active", false}, {"text", "1.0.0"}, {"color", "#000000"}}},
    };
    EXPECT_EQ(uiSnapshot(ui.scene), expected) << uiSnapshot(ui.scene).dump(1);
}

TEST(UiSnapshotTest, ScreenPointOfANamedWidgetReachesIt) {
    UiTestScene ui;
    ui.input.setScreenSize({540, 960});
    SceneObject& canvas = ui.canvas("Canvas").object();
    // On this half-sized screen the centre (900,1700) in canvas units becomes the pixel (450,850).
    ui.button("BtnOptions", canvas, {900, 1700});
    ui.button("BtnHidden", canvas, {300, 300}).object().SetActive(false);
    ui.scene.CreateObject("Stray").AddComponent<RectTransform>();

    const auto point = UiLookup::screenPointOf(ui.scene, "BtnOptions");
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->x, 450.0f, 1e-3f);
    EXPECT_NEAR(point->y, 850.0f, 1e-3f);
    ui.tap(*point);
    EXPECT_EQ(ui.clicks, std::vector<std::string>{"BtnOptions"});

    EXPECT_FALSE(UiLookup::screenPointOf(ui.scene, "BtnHidden")) << "inactive: a press would not reach it";
    EXPECT_NE(UiLookup::find(ui.scene, "BtnHidden"), nullptr);
    EXPECT_FALSE(UiLookup::screenPointOf(ui.scene, "Stray")) << "not under a canvas";
    EXPECT_FALSE(UiLookup::screenPointOf(ui.scene, "Nothing"));
}

}  // namespace
