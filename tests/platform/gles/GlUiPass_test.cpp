/*
 * Draws small scenes off screen through the real renderer and judges the frames by their pixels:
 * images, fills, bordered pictures, button tints and labels. The usual path is to place widgets on
 * a canvas, draw, read the frame back, and measure the share or position of matching pixels inside
 * a widget's screen rectangle. Positions are given in a 1080 by 1920 reference area and come out
 * at half scale, with y pointing up. The GL tests run once for each of two GL APIs. Caches and
 * fonts are also checked directly, through their counters and answers.
 */
#include "platform/gles/GlUiPass.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/gles/FontLibrary.h"
#include "platform/gles/GlyphCache.h"
#include "platform/render/Picture.h"
#include "platform/sdl/OffscreenWindow.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

namespace {
using namespace engine;
using enginetest::colorNear;
using enginetest::shareOf;

constexpr glm::vec4 Black{0, 0, 0, 1};
constexpr glm::vec4 Magenta{1, 0, 1, 1};

// The limits leave room for blending at edges while still keeping magenta apart from the black
// board.
bool isMagenta(glm::u8vec4 p) {
    return p.r > 200 && p.g < 60 && p.b > 200;
}

class GlUiPassTest : public enginetest::OffscreenTest {
protected:
    // A black canvas over the whole reference area, to draw test widgets on.
    SceneObject& board() {
        SceneObject& layer = canvas();
        // The backdrop has to be the first child of the layer, because widgets added later draw
        // over it. It spans the whole reference area, so a pixel that no widget touches reads as
        // black.
        image(layer, {540, 960}, {1080, 1920}, Black);
        return layer;
    }
    // Gives the widget's rectangle in frame pixels, ready for indexing a PixelBuffer. The object
    // must carry a RectTransform, as the pointer is used unchecked. Tests call this before the
    // first draw as well as after, so the rectangle must not depend on a frame having been drawn.
    static Rect rectOf(const Component& widget) {
        return widget.object().GetComponent<RectTransform>()->screenRect();
    }
};

// A 200 by 100 image centred on (300, 400) covers 200 to 400 by 350 to 450 in reference units,
// which is 100 to 200 by 175 to 225 in pixels. The last two checks look one pixel outside opposite
// corners, at (99, 174) and (201, 226).
TEST_P(GlUiPassTest, AnImageShowsItsColourOverItsRectAndNowhereElse) {
    SceneObject& layer = board();
    auto& square = image(layer, {300, 400}, {200, 100}, {0.2f, 0.6f, 0.4f, 1.0f});
    const PixelBuffer frame = draw();
    const Rect rect = rectOf(square);
    EXPECT_EQ(rect.size(), glm::vec2(100.0f, 50.0f));  // half size: 540 of 1080 reference pixels
    // The colour is chosen to land on whole bytes: 0.2, 0.6 and 0.4 times 255 are 51, 153 and 102.
    // That allows an exact comparison for the full rectangle, with no tolerance for rounding.
    EXPECT_DOUBLE_EQ(shareOf(frame, rect, [](glm::u8vec4 p) { return p == glm::u8vec4(51, 153, 102, 255); }),
                     1.0);
    EXPECT_TRUE(colorNear(frame.at(rect.min - 1.0f), glm::vec3(0.0f), 0));
    EXPECT_TRUE(colorNear(frame.at(rect.max + 1.0f), glm::vec3(0.0f), 0));
}

// One fill setting and the part of the image it should leave visible, measured by quadrant so that
// a wrong start or direction shows up as the wrong quadrant being lit.
struct FillCase {
    std::string name;
    Image::FillMethod method;
    // The meaning depends on the method. For radial fills 0 is bottom, 1 right, 2 top and 3 left;
    // for horizontal ones 0 is left and 1 right; for vertical ones 1 is top, while 0 or another
    // value such as 7 is bottom.
    int origin;
    bool clockwise;
    float amount;
    std::array<double, 4> quadrants;  // filled share of bottom-left, bottom-right, top-left, top-right
};

// Adds nothing to the fixture but forms a suite of its own in GoogleTest, so it needs its own
// instantiation at the end or its test would not run.
class GlUiFillTest : public GlUiPassTest {};

TEST_P(GlUiFillTest, FillsEachWayFromEachOrigin) {
    // A clockwise quarter from the bottom sweeps towards the left and fills the bottom-left
    // quadrant. An eighth from the top covers 45 degrees, half of the top-right quadrant because
    // the meter is square. A horizontal quarter from the right covers the outer half of both
    // right-hand quadrants, hence 0.5 twice.
    const std::vector<FillCase> cases{
        {"radialQuarterFromBottomClockwise", Image::FillMethod::Radial360, 0, true, 0.25f, {1, 0, 0, 0}},
        {"radialQuarterFromBottomAnticlockwise", Image::FillMethod::Radial360, 0, false, 0.25f, {0, 1, 0, 0}},
        {"radialQuarterFromRight", Image::FillMethod::Radial360, 1, true, 0.25f, {0, 1, 0, 0}},
        {"radialQuarterFromTop", Image::FillMethod::Radial360, 2, true, 0.25f, {0, 0, 0, 1}},
        {"radialQuarterFromLeft", Image::FillMethod::Radial360, 3, true, 0.25f, {0, 0, 1, 0}},
        {"radialHalf", Image::FillMethod::Radial360, 0, true, 0.5f, {1, 0, 1, 0}},
        {"radialEighth", Image::FillMethod::Radial360, 2, true, 0.125f, {0, 0, 0, 0.5}},
        {"radialNone", Image::FillMethod::Radial360, 0, true, 0.0f, {0, 0, 0, 0}},
        {"radialFull", Image::FillMethod::Radial360, 0, true, 1.0f, {1, 1, 1, 1}},
        {"horizontalHalfFromLeft", Image::FillMethod::Horizontal, 0, true, 0.5f, {1, 0, 1, 0}},
        {"horizontalQuarterFromRight", Image::FillMethod::Horizontal, 1, true, 0.25f, {0, 0.5, 0, 0.5}},
        {"verticalHalfFromTop", Image::FillMethod::Vertical, 1, true, 0.5f, {0, 0, 1, 1}},
        {"verticalOddOriginCountsAsBottom", Image::FillMethod::Vertical, 7, true, 0.5f, {1, 1, 0, 0}},
        {"noMethodIgnoresTheAmount", Image::FillMethod::None, 0, true, 0.3f, {1, 1, 1, 1}},
    };
    SceneObject& layer = board();
    auto& meter = image(layer, {540, 960}, {400, 400}, Magenta);
    const Rect rect = rectOf(meter);
    const glm::vec2 mid = rect.center();
    // The order must match FillCase::quadrants: bottom-left, bottom-right, top-left, top-right.
    // The smaller y is the bottom one.
    const std::array<Rect, 4> quadrants{Rect{rect.min, mid}, Rect{{mid.x, rect.min.y}, {rect.max.x, mid.y}},
                                        Rect{{rect.min.x, mid.y}, {mid.x, rect.max.y}}, Rect{mid, rect.max}};
    // The cases share one image, so each must set all four fill fields; a field left out would
    // carry over from the case before.
    for (const FillCase& c : cases) {
        meter.fillMethod = c.method;
        meter.fillOrigin = c.origin;
        meter.fillClockwise = c.clockwise;
        meter.fillAmount = c.amount;
        const PixelBuffer frame = draw();
        if (c.name == "radialQuarterFromBottomClockwise") save(frame, "-radial");
        // Each quadrant is 100 by 100 pixels, so the tolerance of 0.03 allows about 300 pixels to
        // differ, enough for the ragged or blended pixels along a slanted fill edge.
        for (std::size_t q = 0; q < 4; ++q)
            EXPECT_NEAR(shareOf(frame, quadrants[q], isMagenta), c.quadrants[q], 0.03)
                << c.name << " quadrant " << q;
    }
}

TEST_P(GlUiPassTest, PicturesAreTintedAndAMissingOneDrawsItsColourWithOneLogLine) {
    std::vector<std::string> lines;
    // The sink captures the local vector by reference, so the previous sink must be back in place
    // before this function returns. For the same reason nothing in between may leave the test
    // early, as a failing ASSERT would.
    const auto previous = Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    SceneObject& layer = board();
    auto& coin = image(layer, {300, 300}, {256, 256}, {1.0f, 0.8f, 0.0f, 1.0f});
    coin.picture = "circle";
    auto& missing = image(layer, {800, 300}, {200, 200}, {0.0f, 0.0f, 1.0f, 1.0f});
    missing.picture = "noSuchPicture";
    // The extra frame matters for the log count: the missing picture is met twice, and the single
    // line expected below shows that the second meeting stays silent.
    draw();
    const PixelBuffer frame = draw();
    Log::setSink(previous);
    const Rect disc = rectOf(coin);
    EXPECT_TRUE(colorNear(frame.at(disc.center()), {1.0f, 0.8f, 0.0f}, 1));
    // Two pixels in from the rectangle's corner is still well outside the circle, so the black
    // board must show through there. A picture ignored in favour of a plain tinted rectangle would
    // fail here.
    EXPECT_TRUE(colorNear(frame.at(disc.min + 2.0f), {0.0f, 0.0f, 0.0f}, 1))
        << "the circle's corner is clear";
    EXPECT_TRUE(colorNear(frame.at(rectOf(missing).center()), {0.0f, 0.0f, 1.0f}, 0));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "renderer: no picture named 'noSuchPicture'"), 1);
}

// A picture whose border is red and middle green, so the pixels show which piece drew them.
Picture framedPicture(int side, int border) {
    // The formula takes p as running from -1 to 1 across the picture, which makes edge the
    // distance in picture pixels to the nearest side. With side 32 and border 8, p.x = 0.75 on the
    // middle row gives 4 and is red, while p.x = 0.5 gives 8 and is already green.
    Picture picture = Picture::generate(side, side, [side, border](glm::vec2 p, float) {
        const float edge = (1.0f - std::max(std::abs(p.x), std::abs(p.y))) * static_cast<float>(side) / 2.0f;
        return edge < static_cast<float>(border) ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1);
    });
    // The border width must equal the painted one, or the pieces would be cut away from the line
    // where red meets green and the colours would no longer tell them apart.
    picture.setBorder(border);
    return picture;
}

bool isRed(glm::u8vec4 p) {
    return p.r > 200 && p.g < 60 && p.b < 60;
}
bool isGreen(glm::u8vec4 p) {
    return p.g > 200 && p.r < 60 && p.b < 60;
}

TEST_P(GlUiPassTest, BorderedPicturesKeepTheirBorderAtAnySizeAndStillFill) {
    // 8 picture pixels of border are 8 canvas units: 4 screen pixels at this window's half scale.
    ASSERT_TRUE(runner().pictures().add("framedTest", framedPicture(32, 8)));
    SceneObject& layer = board();
    // One image is stretched sideways and the other upwards, 400 by 100 and 50 by 300 pixels on
    // screen, so a border that scales along either axis is caught.
    auto& wide = image(layer, {540, 1400}, {800, 200}, glm::vec4(1.0f));
    auto& tall = image(layer, {540, 700}, {100, 600}, glm::vec4(1.0f));
    // This one is 4 by 4 pixels on screen, while two borders side by side would need 8.
    auto& tiny = image(layer, {900, 300}, {8, 8}, glm::vec4(1.0f));
    for (Image* framed : {&wide, &tall, &tiny}) framed->picture = "framedTest";
    const PixelBuffer frame = draw();
    save(frame);
    for (const Image* framed : {&wide, &tall}) {
        const Rect rect = rectOf(*framed);
        const glm::vec2 mid = rect.center();
        SCOPED_TRACE(rect.size().x);
        EXPECT_TRUE(isRed(frame.at(rect.min + 1.5f)));
        EXPECT_TRUE(isRed(frame.at(glm::vec2(rect.min.x + 2.0f, mid.y)))) << "left edge";
        EXPECT_TRUE(isRed(frame.at(glm::vec2(mid.x, rect.max.y - 2.0f)))) << "top edge";
        // Seven pixels in is past the kept border of 4 but inside a stretched one. Scaled with the
        // picture, the border would take a quarter of each side: at the least 12.5 pixels, across
        // the 50 pixel width of the tall image.
        EXPECT_TRUE(isGreen(frame.at(glm::vec2(rect.min.x + 7.0f, mid.y)))) << "the border stretched";
        EXPECT_TRUE(isGreen(frame.at(glm::vec2(mid.x, rect.min.y + 7.0f)))) << "the border stretched";
        EXPECT_TRUE(isGreen(frame.at(mid)));
    }
    // Too small for two borders: the border is all there is.
    EXPECT_DOUBLE_EQ(shareOf(frame, rectOf(tiny), [](glm::u8vec4 p) { return p.r > 100 && p.g < 60; }), 1.0);

    // A fill cuts across the pieces as it cuts a plain picture.
    wide.fillMethod = Image::FillMethod::Horizontal;
    // A quarter of the 400 pixel width is 100 pixels, much wider than the 4 pixel border, so the
    // cut falls inside the middle piece and the right-hand pieces must vanish entirely.
    wide.fillAmount = 0.25f;
    const PixelBuffer filled = draw();
    const Rect rect = rectOf(wide);
    const float quarter = rect.min.x + rect.size().x * 0.25f;
    EXPECT_NEAR(
        shareOf(filled, {rect.min, {quarter, rect.max.y}}, [](glm::u8vec4 p) { return p.r + p.g > 200; }),
        1.0, 0.02);
    // Starting one pixel beyond the cut leaves out the column where the edge may be blended, so
    // the rest can be required to be exactly black.
    EXPECT_EQ(shareOf(filled, {{quarter + 1.0f, rect.min.y}, rect.max},
                      [](glm::u8vec4 p) { return p.r + p.g > 0; }),
              0.0);
}

struct TintCase {
    std::string name;
    bool interactable;
    bool pressed;
    // Compared with red, green and blue alike, so the expectation only holds for tints that are
    // neutral grey.
    float expected;  // white image over black
};

TEST_P(GlUiPassTest, ButtonsShowPressedAndDisabledTints) {
    // The expected values come from the pass's own constants, so changing a tint does not break
    // the test. The disabled tint is translucent in the formula: over black, blending leaves the
    // colour times its alpha, hence r times a. The last case shows that disabled wins over a held
    // press.
    const std::vector<TintCase> cases{
        {"normal", true, false, 1.0f},
        {"pressed", true, true, GlUiPass::PressedTint.r},
        {"disabled", false, false, GlUiPass::DisabledTint.r * GlUiPass::DisabledTint.a},
        {"disabledStaysDisabledWhenHeld", false, true, GlUiPass::DisabledTint.r * GlUiPass::DisabledTint.a},
    };
    scene().CreateObject("EventSystem").AddComponent<EventSystem>();
    SceneObject& layer = board();
    auto& face = image(layer, {540, 960}, {300, 120}, glm::vec4(1.0f));
    auto& button = face.object().AddComponent<Button>();
    const glm::vec2 centre = rectOf(face).center();
    for (const TintCase& c : cases) {
        button.interactable = c.interactable;
        Input& input = runner().input();
        // The pointer is put on the middle of the button, in the same pixel coordinates as the
        // frame, and the sample must come before the draw that is to show its effect.
        input.sample(c.pressed, centre, false, centre);
        const PixelBuffer frame = draw();
        EXPECT_TRUE(colorNear(frame.at(centre), glm::vec3(c.expected), 1)) << c.name;
        // Releases the press and runs a frame with it released, so that the next case starts from
        // an idle button and not from a press still held.
        input.sample(false, centre, false, centre);
        draw();
    }
}

// Pixels of a rectangle lit by text over black.
double inked(const PixelBuffer& frame, const Rect& rect) {
    // The sum runs to 765 for white, so pixels only faintly touched by a glyph's soft edge do not
    // count as ink. Pure red, at 255, does.
    return shareOf(frame, rect, [](glm::u8vec4 p) { return p.r + p.g + p.b > 150; });
}

// The lowest and highest rows of a rectangle that hold ink.
glm::ivec2 inkedRows(const PixelBuffer& frame, const Rect& rect) {
    // Both values stay -1 when nothing is lit. Otherwise x is the first lit row going up and y the
    // last, both inclusive.
    glm::ivec2 rows(-1);
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x)
            if (frame.at(x, y).r + frame.at(x, y).g + frame.at(x, y).b > 150) {
                if (rows.x < 0) rows.x = y;
                rows.y = y;
                // One lit pixel settles the row, so the rest of it need not be read.
                break;
            }
    return rows;
}

TEST_P(GlUiPassTest, LabelsDrawTheirRunsInTheirColoursAndSizes) {
    ASSERT_TRUE(runner().renderer().hasText()) << "the DejaVu Sans font is missing";
    SceneObject& layer = board();
    // Builds a 900 by 200 label at base size 60, which is 450 by 100 pixels on screen. The pivot
    // in the middle makes the given position the label's centre, and the labels' spacing of 300
    // keeps their rectangles from overlapping.
    auto make = [&](glm::vec2 center, const std::string& text, TextAlignment alignment) -> Label& {
        SceneObject& object = scene().CreateObject("Label", &layer);
        auto& layout = object.AddComponent<RectTransform>();
        layout.place(glm::vec2(0.0f), center, {900, 200});
        layout.pivot = glm::vec2(0.5f);
        auto& label = object.AddComponent<Label>();
        label.text = text;
        label.fontSize = 60.0f;
        label.alignment = alignment;
        return label;
    };
    Label& plain = make({540, 1600}, "Holdfast", TextAlignment::Left);
    Label& tagged =
        make({540, 1300}, "<color=#FF0000>RED</color> <size=120>BIG</size>", TextAlignment::Center);
    Label& small = make({540, 1000}, "<size=30>small</size>", TextAlignment::Right);
    auto& textObject = scene().CreateObject("Text", &layer);
    auto& textLayout = textObject.AddComponent<RectTransform>();
    textLayout.place(glm::vec2(0.0f), {540, 700}, {900, 200});
    textLayout.pivot = glm::vec2(0.5f);
    auto& raw = textObject.AddComponent<Text>();
    raw.text = "<b>as written</b>";
    raw.color = glm::vec4(1.0f);
    raw.fontSize = 50.0f;
    const PixelBuffer frame = draw();
    save(frame);

    // A share of 0.002 of 45,000 pixels is 90 pixels: little enough for the smallest text here,
    // yet more than a stray pixel or two.
    for (const Component* widget : std::initializer_list<const Component*>{&plain, &tagged, &small, &raw})
        EXPECT_GT(inked(frame, rectOf(*widget)), 0.002) << "no text drawn";
    EXPECT_GT(shareOf(frame, rectOf(tagged), [](glm::u8vec4 p) { return p.r > 200 && p.g < 50 && p.b < 50; }),
              0.003)
        << "the tagged run is not red";
    // The red run belongs to another label, so none of its colour may spill into this one.
    EXPECT_EQ(shareOf(frame, rectOf(plain), [](glm::u8vec4 p) { return p.r > 200 && p.g < 50; }), 0.0);

    // Alignment: left-aligned ink starts at the rect's left, right-aligned ends at its right.
    const Rect left = rectOf(plain), right = rectOf(small);
    // Counts the columns from the chosen side to the first one with ink, or gives -1 when there is
    // none. The right-hand scan starts at max.x - 1 because the rectangle's upper bound is
    // exclusive.
    const auto firstInkedColumn = [&](const Rect& rect, bool fromLeft) {
        for (int i = 0; i < static_cast<int>(rect.size().x); ++i) {
            const int x = fromLeft ? static_cast<int>(rect.min.x) + i : static_cast<int>(rect.max.x) - 1 - i;
            if (inked(frame, Rect{{static_cast<float>(x), rect.min.y}, {x + 1.0f, rect.max.y}}) > 0) return i;
        }
        return -1;
    };
    // Needed besides the upper limit, since the -1 of an empty label would pass a plain "less than
    // 10".
    EXPECT_GE(firstInkedColumn(left, true), 0);
    EXPECT_LT(firstInkedColumn(left, true), 10);
    EXPECT_GE(firstInkedColumn(right, false), 0);
    EXPECT_LT(firstInkedColumn(right, false), 10);

    // A size tag makes taller letters than the plain size, the small one shorter.
    const glm::ivec2 plainRows = inkedRows(frame, left);
    const glm::ivec2 bigRows = inkedRows(frame, rectOf(tagged));
    const glm::ivec2 smallRows = inkedRows(frame, right);
    // The tags set 120 and 30 against a base of 60, so heights near double and half are expected.
    // The factors 3/2 and 2/3 leave room for the differing shapes of the letters.
    EXPECT_GT(bigRows.y - bigRows.x, (plainRows.y - plainRows.x) * 3 / 2);
    EXPECT_LT(smallRows.y - smallRows.x, (plainRows.y - plainRows.x) * 2 / 3);

    // A fading label fades without laying out again.
    const std::size_t rendered = runner().renderer().ui().text()->glyphs().renders();
    plain.faceColor.a = 0.0f;
    const PixelBuffer faded = draw();
    EXPECT_EQ(inked(faded, left), 0.0);
    EXPECT_EQ(runner().renderer().ui().text()->glyphs().renders(), rendered);
}

// The ink of a white label drawn over grey: its face (pure white) and its dark rim (shadow or outline).
struct Ink {
    // The start values lie beyond any real column and below any real row, so the first matching
    // pixel replaces them through min and max. The column and the row may come from different
    // pixels.
    glm::ivec2 faceTopLeft{1 << 20, -1};  // leftmost column, topmost row of the face (y up)
    glm::ivec2 darkTopLeft{1 << 20, -1};
    double faceShare = 0.0;
    double darkShare = 0.0;
};

Ink inkOf(const PixelBuffer& frame, const Rect& rect) {
    Ink ink;
    int pixels = 0, face = 0, dark = 0;
    // The pixel count goes up in the loop's own step, so pixels skipped by continue still count
    // towards the shares. The rectangle must hold at least one pixel, as that count is the
    // divisor.
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x, ++pixels) {
            const glm::u8vec4 p = frame.at(x, y);
            // The grey of 0.5 reads as about 128, which lies between the two limits, so background
            // and half-covered edge pixels belong to neither group. Testing red alone is enough
            // because everything drawn here is grey, white or dark.
            glm::ivec2* corner = p.r == 255 ? &ink.faceTopLeft : p.r < 110 ? &ink.darkTopLeft : nullptr;
            if (!corner) continue;
            ++(p.r == 255 ? face : dark);
            corner->x = std::min(corner->x, x);
            corner->y = std::max(corner->y, y);
        }
    ink.faceShare = static_cast<double>(face) / pixels;
    ink.darkShare = static_cast<double>(dark) / pixels;
    return ink;
}

TEST_P(GlUiPassTest, LargeLightTextIsOutlinedAndSmallLightTextCastsAShadow) {
    ASSERT_TRUE(runner().renderer().hasText()) << "the DejaVu Sans font is missing";
    struct Case {
        float fontSize;
        bool outlined;  // a dark rim on every side; a shadow only falls below and to the right
    };
    // The middle case sits exactly on the threshold, which pins it as inclusive: a label of
    // LargeFromSize already gets the outline.
    const std::vector<Case> cases{{90.0f, true}, {GlTextPainter::LargeFromSize, true}, {44.0f, false}};
    SceneObject& layer = canvas();
    // The backdrop is grey and not the usual black board, on which a dark rim could not be seen.
    image(layer, {540, 960}, {1080, 1920}, {0.5f, 0.5f, 0.5f, 1.0f});
    std::vector<Label*> labels;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SceneObject& object = scene().CreateObject("Label", &layer);
        auto& layout = object.AddComponent<RectTransform>();
        layout.place(glm::vec2(0.0f), {540.0f, 1500.0f - 400.0f * static_cast<float>(i)}, {900, 200});
        layout.pivot = glm::vec2(0.5f);
        auto& label = object.AddComponent<Label>();
        label.text = "Holdfast";
        label.fontSize = cases[i].fontSize;
        labels.push_back(&label);
    }
    const PixelBuffer frame = draw();
    save(frame);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Ink ink = inkOf(frame, rectOf(*labels[i]));
        SCOPED_TRACE(cases[i].fontSize);
        // Over grey, white letters alone only ever lighten it: darker pixels are the rim, and the
        // whitest ones show the face drawn over it.
        EXPECT_GT(ink.darkShare, 0.002) << "no rim";
        EXPECT_GT(ink.faceShare, 0.002) << "the rim covers the face";
        // An outline reaches past the letters on the left and the top, so its extreme column and
        // row lie beyond theirs. A shadow falls the other way and must not pass them, which makes
        // one comparison serve both kinds.
        EXPECT_EQ(ink.darkTopLeft.x < ink.faceTopLeft.x, cases[i].outlined) << "rim left of the face";
        EXPECT_EQ(ink.darkTopLeft.y > ink.faceTopLeft.y, cases[i].outlined) << "rim above the face";
    }
}

TEST_P(GlUiPassTest, AnOutlinedLabelDrawsInOneRunAsAShadowedOneDoes) {
    ASSERT_TRUE(runner().renderer().hasText()) << "the DejaVu Sans font is missing";
    SceneObject& layer = board();
    SceneObject& object = scene().CreateObject("Label", &layer);
    object.AddComponent<RectTransform>().place(glm::vec2(0.0f), {540, 960}, {900, 200});
    auto& label = object.AddComponent<Label>();
    label.text = "Holdfast";
    std::vector<int> calls;
    // The same label is drawn at both sizes, so text style is the only thing that changes between
    // the two counts. Each count is read straight after its own frame.
    for (const float size : {40.0f, 90.0f}) {  // a shadow under the first, an outline under the second
        label.fontSize = size;
        draw();
        calls.push_back(runner().renderer().ui().drawCalls());
    }
    EXPECT_EQ(calls[1], calls[0]) << "the stroke and the glyphs are not in one texture";
}

TEST_P(GlUiPassTest, LargeTextIsSetInTheDisplayFace) {
    ASSERT_TRUE(runner().renderer().hasText()) << "the DejaVu Sans font is missing";
    SceneObject& layer = board();
    auto make = [&](float y, float size) -> Label& {
        SceneObject& object = scene().CreateObject("Label", &layer);
        auto& layout = object.AddComponent<RectTransform>();
        layout.place(glm::vec2(0.0f), {540.0f, y}, {1000, 200});
        layout.pivot = glm::vec2(0.5f);
        auto& label = object.AddComponent<Label>();
        label.text = "Holdfast wins";
        label.fontSize = size;
        return label;
    };
    // The two labels differ by only 2 units but lie on either side of the threshold, so they
    // should use different faces. In one face the larger would come out slightly wider, not 5
    // percent narrower.
    const float large = GlTextPainter::LargeFromSize;
    Label& below = make(1400.0f, large - 2.0f);
    Label& from = make(1000.0f, large);
    const PixelBuffer frame = draw();
    save(frame);
    // Measures from the first inked column to the last, which makes the result independent of
    // where the text sits inside its rectangle.
    const auto inkWidth = [&](const Label& label) {
        const Rect rect = rectOf(label);
        int first = -1, last = -1;
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x)
            if (inked(frame, Rect{{static_cast<float>(x), rect.min.y}, {x + 1.0f, rect.max.y}}) > 0) {
                if (first < 0) first = x;
                last = x;
            }
        return last - first;
    };
    // The display face is condensed: a slightly larger size in it runs clearly narrower.
    EXPECT_LT(inkWidth(from), inkWidth(below) * 0.95) << "the display face (fonts-dosis) is not in use";
}

TEST_P(GlUiPassTest, APlateHugsTheLettersNotTheLinesLeading) {
    ASSERT_TRUE(runner().renderer().hasText()) << "the DejaVu Sans font is missing";
    const std::vector<float> sizes{40.0f, 90.0f};  // the body face and the display face
    SceneObject& layer = board();
    std::vector<Label*> labels;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SceneObject& object = scene().CreateObject("Label", &layer);
        auto& layout = object.AddComponent<RectTransform>();
        layout.place(glm::vec2(0.0f), {540.0f, 1400.0f - 600.0f * static_cast<float>(i)}, {900, 400});
        layout.pivot = glm::vec2(0.5f);
        auto& label = object.AddComponent<Label>();
        label.text = "Holdfast";
        label.fontSize = sizes[i];
        label.plate = {0.0f, 0.0f, 1.0f, 1.0f};
        labels.push_back(&label);
    }
    const PixelBuffer frame = draw();
    save(frame);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        const Rect rect = rectOf(*labels[i]);
        glm::ivec2 plateRows(1 << 20, -1), faceRows(1 << 20, -1);
        for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
            for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
                const glm::u8vec4 p = frame.at(x, y);
                // Blue without red is the plate and white is the letters. Dark rim pixels and
                // blends fall between the limits and are ignored, so they cannot move either span.
                glm::ivec2* rows = p.b > 200 && p.r < 40    ? &plateRows
                                   : p.r > 200 && p.b > 200 ? &faceRows
                                                            : nullptr;
                if (rows) *rows = {std::min(rows->x, y), std::max(rows->y, y)};
            }
        // Turns the font size into screen pixels by the rectangle's own scale: 200 pixels for 400
        // units is one half, so size 40 becomes 20 pixels. The plate may then be less than 30
        // pixels tall; about 26 is expected, while one including the leading would be near 34.
        const float pixelSize = sizes[i] * rect.size().y / 400.0f;
        // An untouched span still holds its start values, so both must be known to exist before
        // their ends are compared.
        ASSERT_GE(faceRows.y, 0) << "no letters";
        ASSERT_GE(plateRows.y, 0) << "no plate";
        EXPECT_LT(plateRows.x, faceRows.x) << "the plate ends above the letters' foot";
        EXPECT_GT(plateRows.y, faceRows.y) << "the plate ends below the letters' top";
        // Capitals to descenders, padded: about 1.3 times the size; the line's box with its leading,
        // padded, would be nearer 1.7 times.
        EXPECT_LT(static_cast<float>(plateRows.y - plateRows.x), pixelSize * 1.5f);
    }
}

TEST_P(GlUiPassTest, TextCachesStayBounded) {
    const auto fonts = FontLibrary::open(FontLibrary::standardLocations(TextFace::Body));
    ASSERT_NE(fonts, nullptr);
    // Room for three runs with the default byte limit, so the number of runs is what forces the
    // eviction here. The library is declared first and therefore outlives the cache built on it.
    GlyphCache glyphs(*fonts, 3, GlyphCache::DefaultMaxBytes);
    for (const char* text : {"one", "two", "three", "four"})
        ASSERT_NE(glyphs.find(text, TextFace::Body, 20), nullptr);
    // The checks below build on one another, as the render counter only grows: four misses make 4,
    // a hit leaves it, the evicted "one" makes 5, and the same text at size 21 makes 6.
    EXPECT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs.renders(), 4u);
    glyphs.find("four", TextFace::Body, 20);
    EXPECT_EQ(glyphs.renders(), 4u) << "a cached run is not rendered again";
    glyphs.find("one", TextFace::Body, 20);
    EXPECT_EQ(glyphs.renders(), 5u) << "the oldest run was dropped";
    glyphs.find("one", TextFace::Body, 21);
    EXPECT_EQ(glyphs.renders(), 6u) << "another size is another texture";
    // Empty text has nothing to render and gives a null result, so callers must check before using
    // it.
    EXPECT_EQ(glyphs.find("", TextFace::Body, 20), nullptr);

    const std::size_t oneRun = glyphs.find("sizeable", TextFace::Body, 40)->bytes();
    // With room for 100 runs, only the byte limit can act. It is set to two runs of the measured
    // size.
    GlyphCache small(*fonts, 100, oneRun * 2);
    for (const char* text : {"sizeable", "sizeable!", "sizeable?", "sizeable."})
        small.find(text, TextFace::Body, 40);
    // The other three strings are one character longer and may take slightly more memory than the
    // measured run, so half a run is allowed on top of the limit.
    EXPECT_LE(small.bytes(), oneRun * 2 + oneRun / 2);

    // A label that is no longer drawn is forgotten after a while.
    SceneObject& layer = board();
    SceneObject& object = scene().CreateObject("Label", &layer);
    object.AddComponent<RectTransform>().place(glm::vec2(0.0f), {540, 960}, {600, 100});
    object.AddComponent<Label>().text = "for a moment";
    draw();
    const GlTextPainter& painter = *runner().renderer().ui().text();
    const std::size_t withLabel = painter.cachedLayouts();
    object.SetActive(false);
    // The label must stay undrawn for more than ForgetAfterFrames frames. The 60 extra ones leave
    // room for a clean-up that does not happen on the exact frame.
    for (int i = 0; i < GlTextPainter::ForgetAfterFrames + 60; ++i)
        runner().renderer().render(scene(), runner().drawableSize());
    EXPECT_LT(painter.cachedLayouts(), withLabel);
}

// Runs without a window, so it has to start and stop SDL_ttf itself. The inner block destroys the
// font library before TTF_Quit, since fonts must be closed while SDL_ttf is still running.
TEST(FontLibraryTest, TellsWhichFaceHasEveryCharacter) {
    ASSERT_EQ(TTF_Init(), 0);
    {
        const auto fonts = FontLibrary::open(FontLibrary::standardLocations(TextFace::Body));
        ASSERT_NE(fonts, nullptr) << "the DejaVu Sans font is missing";
        ASSERT_TRUE(fonts->openDisplay(FontLibrary::standardLocations(TextFace::Display)))
            << "the display face is missing (fonts-dosis)";
        struct Case {
            std::string text;
            bool display;
            bool body;
        };
        // A face provides a text only if it has each character in it, so one symbol is enough to
        // rule out the display face, while empty text is provided by both. Malformed UTF-8 is
        // provided by neither: a lead byte with nothing after it, a continuation byte on its own,
        // or a lead byte that UTF-8 does not allow.
        const std::vector<Case> cases{
            {"Holdfast 1234", true, true},
            {"Meilleur score : 10 \u00d7 3 \u00e9\u00e8\u00e0\u00f9\u2019\u2026", true, true},
            {"\u25B6", false, true},
            {"a \u2715 b", false, true},
            {"", true, true},
            {"broken \xC3", false, false},
            {"stray \x80 byte", false, false},
            {"no such lead \xF8\x88\x80\x80\x80", false, false},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(fonts->provides(TextFace::Display, c.text), c.display) << c.text;
            EXPECT_EQ(fonts->provides(TextFace::Body, c.text), c.body) << c.text;
        }
    }
    TTF_Quit();
}

// Each fixture is instantiated separately, because GoogleTest does not pass parameters on to a
// derived suite. A new fixture derived from these needs a line of its own here.
INSTANTIATE_TEST_SUITE_P(Gl, GlUiPassTest, testing::Values(GlApi::Es30, GlApi::Core33),
                         enginetest::apiParamName);
INSTANTIATE_TEST_SUITE_P(Gl, GlUiFillTest, testing::Values(GlApi::Es30, GlApi::Core33),
                         enginetest::apiParamName);

}  // namespace
