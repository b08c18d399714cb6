/*
 * Checks the JSON that describes what is on screen: its size, the rectangles of shown UI objects
 * by name, and the points of automation targets. Each test builds a small canvas in the fixture's
 * scene, asks for the layout and compares entries in screen pixels.
 */
#include "automation/ScreenLayout.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/automation/Automation.h"
#include "platform/ui/UiTestScene.h"

namespace {

// A 540 × 960 screen shows the 1080 × 1920 canvas at half size.
class ScreenLayoutTest : public ::testing::Test {
protected:
    ScreenLayoutTest() { ui.input.setScreenSize({540.0f, 960.0f}); }
    enginetest::UiTestScene ui;
};

TEST_F(ScreenLayoutTest, ShownObjectsHaveTheirRectangleInScreenPixelsFromTheBottomLeft) {
    engine::SceneObject& canvas = ui.canvas("Canvas").object();
    // Centred on (200, 100) and 200 by 100 in size, it spans 100 to 300 and 50 to 150 on the
    // canvas. Halved, that is left 50, bottom 25, right 150, top 75.
    ui.image("Btn", canvas, {200.0f, 100.0f}, {200.0f, 100.0f});
    engine::SceneObject& panel = ui.widget("Panel", canvas, {540.0f, 1500.0f}, {1000.0f, 400.0f});
    // Its position counts from the panel's bottom left corner at (40, 1300), so its centre is
    // (540, 1600) on the canvas.
    ui.widget("Title", panel, {500.0f, 300.0f}, {800.0f, 100.0f});

    const nlohmann::json screen = holdfast::ScreenLayout::of(ui.scene);

    EXPECT_EQ(screen["size"], nlohmann::json::array({540, 960}));
    EXPECT_EQ(screen["rects"]["Btn"], nlohmann::json::array({50, 25, 150, 75}));
    EXPECT_EQ(screen["rects"]["Panel"], nlohmann::json::array({20, 650, 520, 850}));
    EXPECT_EQ(screen["rects"]["Title"], nlohmann::json::array({70, 775, 470, 825}));
}

TEST_F(ScreenLayoutTest, HiddenObjectsAndWhatTheyHoldAreLeftOut) {
    engine::SceneObject& canvas = ui.canvas("Canvas").object();
    engine::SceneObject& panel = ui.widget("Panel", canvas, {540.0f, 960.0f}, {400.0f, 400.0f});
    ui.image("Inside", panel, {100.0f, 100.0f}, {50.0f, 50.0f});
    ui.image("Shown", canvas, {100.0f, 100.0f}, {50.0f, 50.0f});
    // Only the panel is switched off; Inside must vanish because its parent is hidden.
    panel.SetActive(false);

    const nlohmann::json rects = holdfast::ScreenLayout::of(ui.scene)["rects"];

    EXPECT_TRUE(rects.contains("Shown"));
    EXPECT_FALSE(rects.contains("Panel"));
    EXPECT_FALSE(rects.contains("Inside"));
}

TEST_F(ScreenLayoutTest, TargetsOnScreenHaveTheirPointAndAbsentOnesAreLeftOut) {
    engine::Automation automation;
    // The point is expected back unchanged, so targets answer in screen pixels and are not scaled
    // like canvas rectangles.
    automation.targets.add("block", [] { return std::optional<glm::vec2>(glm::vec2(270.25f, 300.0f)); });
    automation.targets.add("weapon", [] { return std::optional<glm::vec2>(); });
    ui.services.automation = &automation;

    const nlohmann::json points = holdfast::ScreenLayout::of(ui.scene)["points"];

    EXPECT_EQ(points["block"], nlohmann::json::array({270.25, 300}));
    EXPECT_FALSE(points.contains("weapon"));
    // The automation is local to this test while the services belong to the fixture and outlive
    // it, so the pointer is cleared before it dangles.
    ui.services.automation = nullptr;
}

}  // namespace
