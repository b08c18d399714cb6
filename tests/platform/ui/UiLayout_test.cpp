/*
 * Checks where widgets end up on screen: a table of anchor, pivot, size and scale settings under
 * one fixed parent, scaling and mirroring passed down from a parent, objects with no RectTransform
 * or no canvas, and canvases on screens of other shapes. Each test builds a fresh UiTestScene,
 * sets layout fields directly or through place(), and reads back screenRect(), which is in pixels.
 * Canvas units times the canvas scale give those pixels.
 */
#include "platform/ui/UiLayout.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace {
using namespace engine;
using enginetest::UiTestScene;

// Allows a thousandth of a pixel, since float arithmetic on anchors and scales need not land
// exactly on the numbers in the tables.
void expectRect(const Rect& actual, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, max.y, 1e-3f);
}

struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 scale;
    glm::vec2 expectedMin, expectedMax;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RectCase; without it a failing case would print as raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

// Parent: the canvas units (100,200)-(500,800) on a reference-sized screen (1 pixel per unit).
// clang-format off
const RectCase rectCases[] = {
    // name                          anchorMin    anchorMax    pivot           position   sizeDelta   scale         expected min  max
    {"CentredFixedSize",            {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},  {0, 0},    {100, 50},  {1, 1},       {250, 475}, {350, 525}},
    {"StretchedWithMargins",        {0, 0},       {1, 1},       {0.5f, 0.5f},  {0, 0},    {-20, -40}, {1, 1},       {110, 220}, {490, 780}},
    {"LowerLeftCornerPivot",        {0, 0},       {0, 0},       {0, 0},        {10, 20},  {50, 50},   {1, 1},       {110, 220}, {160, 270}},
    {"UpperRightCornerPivot",       {1, 1},       {1, 1},       {1, 1},        {-10, -10},{50, 50},   {1, 1},       {440, 740}, {490, 790}},
    {"HorizontalBandFromTheMiddle", {0, 0.5f},    {1, 0.5f},    {0.5f, 0},     {0, 0},    {0, 100},   {1, 1},       {100, 500}, {500, 600}},
    {"OffCentrePivotMoved",         {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f},{20, -30}, {80, 40},   {1, 1},       {300, 440}, {380, 480}},
    {"ScaledAboutCentre",           {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},  {0, 0},    {100, 50},  {2, 2},       {200, 450}, {400, 550}},
    {"ScaledAboutCorner",           {0, 0},       {0, 0},       {0, 0},        {0, 0},    {100, 100}, {0.5f, 0.5f}, {100, 200}, {150, 250}},
};
// clang-format on

class RectTransformCase : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectTransformCase, RectFollowsAnchorsPivotSizeAndScale) {
    const RectCase& c = GetParam();
    UiTestScene ui;
    SceneObject& parent = ui.widget("Parent", ui.canvas("Canvas").object(), {300, 500}, {400, 600});
    SceneObject& child = ui.scene.CreateObject("Child", &parent);
    auto& layout = child.AddComponent<RectTransform>();
    // OffCentrePivotMoved, traced: the anchors meet at (300,500), the position moves the pivot to
    // (320,470), and going a quarter of 80 left and three quarters of 40 down gives the minimum
    // (300,440). With stretched anchors sizeDelta is added to the anchored span, so
    // StretchedWithMargins is 400 - 20 = 380 wide.
    layout.anchorMin = c.anchorMin;
    layout.anchorMax = c.anchorMax;
    layout.pivot = c.pivot;
    layout.anchoredPosition = c.anchoredPosition;
    layout.sizeDelta = c.sizeDelta;
    child.localScale = glm::vec3(c.scale, 1.0f);
    expectRect(layout.screenRect(), c.expectedMin, c.expectedMax);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, RectTransformCase, ::testing::ValuesIn(rectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiLayoutTest, ParentScaleCarriesItsChildrenAboutItsPivot) {
    UiTestScene ui;
    SceneObject& panel = ui.widget("Panel", ui.canvas("Canvas").object(), {540, 960}, {200, 200});
    panel.localScale = glm::vec3(2.0f);
    SceneObject& corner = ui.widget("Corner", panel, {0, 0}, {20, 20});
    auto& layout = corner.RequireComponent<RectTransform>();
    // place() sets the pivot to the anchor point too, so the upper right corner lies 10 units
    // inside the panel's corner (640,1060), at (630,1050). Doubling takes 630 to 540 + 2 * 90 =
    // 720.
    layout.place({1, 1}, {-10, -10}, {20, 20});
    // Unscaled the corner would be (610,1030)-(630,1050); doubled about the panel's centre (540,960).
    expectRect(layout.screenRect(), {680, 1100}, {720, 1140});
}

TEST(UiLayoutTest, MirroredParentMirrorsItsChildren) {
    UiTestScene ui;
    SceneObject& arrow = ui.widget("Arrow", ui.canvas("Canvas").object(), {540, 960}, {200, 100});
    // Mirroring about x = 540 turns 440 into 640 and 460 into 620, so the corners change places;
    // the rectangle must still report the smaller x as its minimum.
    arrow.localScale = glm::vec3(-1.0f, 1.0f, 1.0f);
    SceneObject& tip = ui.widget("Tip", arrow, {0, 0}, {20, 20});
    tip.RequireComponent<RectTransform>().place({0, 0.5f}, {0, 0}, {20, 20});
    // On the left edge (440..460) unmirrored, so on the right edge once mirrored.
    expectRect(tip.RequireComponent<RectTransform>().screenRect(), {620, 950}, {640, 970});
}

TEST(UiLayoutTest, ObjectWithoutRectTransformFillsItsParentAndOutsideACanvasHasNoRect) {
    UiTestScene ui;
    SceneObject& panel = ui.widget("Panel", ui.canvas("Canvas").object(), {300, 500}, {400, 600});
    SceneObject& holder = ui.scene.CreateObject("Holder", &panel);
    // Inner starts with zero size, so the expected area can come only from fillParent() and from
    // Holder passing on the panel's rectangle.
    auto& inner = ui.widget("Inner", holder, {0, 0}, {0, 0}).RequireComponent<RectTransform>();
    inner.fillParent();
    expectRect(inner.screenRect(), {100, 200}, {500, 800});

    SceneObject& loose = ui.scene.CreateObject("Loose");
    expectRect(loose.AddComponent<RectTransform>().screenRect(), {0, 0}, {0, 0});
}

struct ScreenCase {
    const char* name;
    glm::vec2 screen;
    float scale;
    glm::vec2 canvasSize;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

const ScreenCase screenCases[] = {
    {"HalfReference", {540, 960}, 0.5f, {1080, 1920}},
    {"TallerPhone", {1080, 2340}, 1.0f, {1080, 2340}},
    {"WiderTablet", {1536, 2048}, 2048.0f / 1920.0f, {1440, 1920}},
};

class CanvasScalingCase : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasScalingCase, ReferenceFitsAndEdgeAnchorsReachTheScreenEdges) {
    const ScreenCase& c = GetParam();
    UiTestScene ui;
    ui.input.setScreenSize(c.screen);
    Canvas& canvas = ui.canvas("Canvas");
    EXPECT_NEAR(Canvas::scaleFactor(c.screen), c.scale, 1e-5f);
    EXPECT_NEAR(canvas.size().x, c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(canvas.size().y, c.canvasSize.y, 1e-2f);

    SceneObject& corner = ui.scene.CreateObject("Corner", &canvas.object());
    // Anchor and pivot share the upper right corner, so on HalfReference the 100 units cover 50
    // pixels, from (490,910) to (540,960).
    corner.AddComponent<RectTransform>().place({1, 1}, {0, 0}, {100, 100});
    expectRect(corner.RequireComponent<RectTransform>().screenRect(), c.screen - 100.0f * c.scale, c.screen);

    SceneObject& middle = ui.scene.CreateObject("Middle", &canvas.object());
    middle.AddComponent<RectTransform>().place({0.5f, 0.5f}, {0, 100}, {1080, 200});
    const Rect band = middle.RequireComponent<RectTransform>().screenRect();
    EXPECT_NEAR(band.center().x, c.screen.x / 2, 1e-3f);
    EXPECT_NEAR(band.center().y, c.screen.y / 2 + 100 * c.scale, 1e-3f);
    EXPECT_NEAR(band.size().x, 1080 * c.scale, 1e-3f) << "the reference width always fits";
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalingCase, ::testing::ValuesIn(screenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
