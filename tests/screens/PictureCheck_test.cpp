/*
 * Runs PictureCheck's check, lit, apart and runsOut on small made-up pictures and snapshots whose
 * right verdict is known. Shot supplies a picture and a matching snapshot that pass as they stand;
 * a case then spoils the pixels or the snapshot before the check sees them. The case tables pair
 * such a change with a fragment of the expected complaint, which expectComplaint looks for in the
 * first complaint returned. Buffer row 0 is the bottom of the picture, so strips given in rows
 * from the top are flipped before they are drawn.
 */
#include "PictureCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <ostream>

namespace {
using screencheck::PictureCheck;

constexpr int Width = 540;
constexpr int Height = 960;

// A picture of the kind the game draws: a shaded scene, a blue button low on the left and a white
// caption above it, with the snapshot that describes them.
struct Shot {
    // Four bytes a pixel, red first, rows from the bottom up. The bytes start at zero, and the
    // constructor overwrites them all.
    std::vector<std::uint8_t> pixels =
        std::vector<std::uint8_t>(static_cast<std::size_t>(Width) * Height * 4);
    // Colours and rectangles here must stay in step with what the constructor draws. A rectangle
    // is left, bottom, right, top in picture pixels, so Btn is 200 wide and 100 high.
    nlohmann::json snapshot = {
        {"ui",
         {{"Btn", {{"active", true}, {"color", "#3373D9"}, {"fill", 1.0}, {"interactable", true}}},
          {"Caption", {{"active", true}, {"color", "#FFFFFF"}, {"text", "Shop"}}}}},
        {"screen",
         {{"size", {Width, Height}},
          {"rects", {{"Btn", {100, 100, 300, 200}}, {"Caption", {100, 300, 300, 360}}}}}}};

    Shot() {
        // The shading gives the scene many colours while staying within a byte: x / 3 reaches 179
        // and y / 5 reaches 191.
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) set(x, y, {x / 3, y / 5, 90});
        fill(100, 100, 300, 200, {0x33, 0x73, 0xD9});
        // Fifteen white bars, 4 wide and 12 apart, from x = 110 to 282. They lie inside the
        // Caption rectangle and leave the scene visible between them, as text does.
        for (int x = 110; x < 290; x += 12) fill(x, 310, x + 4, 350, {255, 255, 255});  // the glyphs
    }
    // Has no bounds check, so x must be below Width and y below Height; components must lie in 0
    // to 255 or the cast wraps them.
    void set(int x, int y, glm::ivec3 c) {
        const std::size_t i = (static_cast<std::size_t>(y) * Width + x) * 4;
        pixels[i] = static_cast<std::uint8_t>(c.r);
        pixels[i + 1] = static_cast<std::uint8_t>(c.g);
        pixels[i + 2] = static_cast<std::uint8_t>(c.b);
        pixels[i + 3] = 255;
    }
    // The upper bounds are exclusive, so fill(100, 100, 300, 200, c) colours columns 100 to 299
    // and rows 100 to 199, and neighbouring rectangles can share an edge value.
    void fill(int x0, int y0, int x1, int y1, glm::ivec3 c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, c);
    }
    engine::PixelBuffer picture() const { return engine::PixelBuffer(Width, Height, pixels); }
};

// An empty `expected` means the check passes; otherwise its first complaint names `expected`, and with
// `alone` no other complaint comes with it.
void expectComplaint(const std::vector<std::string>& complaints, const std::string& expected, bool alone) {
    if (expected.empty()) {
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty vector.
        EXPECT_TRUE(complaints.empty()) << complaints.front();
        return;
    }
    if (alone) {
        // An ASSERT leaves this helper but not the test that called it, so nothing after a call
        // should rely on it having passed.
        ASSERT_EQ(complaints.size(), 1u);
    }
    // Guards the front() calls below, which need at least one complaint.
    ASSERT_FALSE(complaints.empty());
    EXPECT_NE(complaints.front().find(expected), std::string::npos) << complaints.front();
}

struct PictureCase {
    std::string label;
    std::function<void(Shot&)> spoil;
    std::string complaint;  // part of the one complaint expected; empty when the picture passes
    // Lets GoogleTest name the case by its label instead of dumping the object's bytes.
    friend void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.label; }
};

class PictureCheckTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureCheckTest, FindsWhatIsWrongWithThePicture) {
    Shot shot;
    GetParam().spoil(shot);
    const auto complaints = PictureCheck::check(shot.picture(), shot.snapshot, {"Btn", "Caption"});
    // One spoiled picture may break several rules at once, so later complaints are allowed and the
    // first one alone is compared.
    expectComplaint(complaints, GetParam().complaint, false);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureCheckTest,
    ::testing::Values(PictureCase{"drawnAsDescribed", [](Shot&) {}, ""},
                      PictureCase{"halfFilledGaugeHalfDrawn",
                                  [](Shot& s) {
                                      // At fill 0.5 the blue need reach only the middle of the
                                      // button: columns 100 to 199 keep it and 200 to 299 go dark,
                                      // which must still pass.
                                      s.snapshot["ui"]["Btn"]["fill"] = 0.5;
                                      s.fill(200, 100, 300, 200, {10, 10, 10});
                                  },
                                  ""},
                      PictureCase{"nothingDrawn",
                                  [](Shot& s) {
                                      s.fill(0, 0, Width, Height, {0, 0, 0});
                                  },
                                  "distinct colours"},
                      PictureCase{"floodedByOneColour",
                                  [](Shot& s) {
                                      // 960 * 19 / 20 is 912 rows, so 95% of the picture is flat.
                                      // The 48 rows left on top still hold 1800 shades, which
                                      // keeps the distinct-colours complaint from coming first.
                                      s.fill(0, 0, Width, Height * 19 / 20, {20, 20, 20});
                                  },
                                  "one colour covers"},
                      PictureCase{"buttonNotDrawn",
                                  [](Shot& s) {
                                      s.fill(100, 100, 300, 200, {200, 40, 40});
                                  },
                                  "Btn: #3373D9"},
                      PictureCase{"upsideDown",
                                  [](Shot& s) {
                                      // The flip needs an untouched source: reading from s itself
                                      // would copy rows that the loop has already overwritten once
                                      // y passes the middle.
                                      const Shot upright = s;
                                      // Row 0 receives row 959, so the button's rows 100 to 199
                                      // land on 760 to 859 and its rectangle shows plain scene.
                                      for (int y = 0; y < Height; ++y)
                                          std::copy_n(upright.pixels.begin() + (Height - 1 - y) * Width * 4,
                                                      Width * 4, s.pixels.begin() + y * Width * 4);
                                  },
                                  "Btn:"},
                      PictureCase{"redAndBlueSwapped",
                                  [](Shot& s) {
                                      // Exchanges bytes 0 and 2 of a pixel, turning #3373D9 into
                                      // #D97333. The white caption looks the same either way, so
                                      // the button has to reveal the swap.
                                      for (std::size_t i = 0; i < s.pixels.size(); i += 4)
                                          std::swap(s.pixels[i], s.pixels[i + 2]);
                                  },
                                  "Btn:"},
                      PictureCase{"captionWithoutGlyphs",
                                  [](Shot& s) {
                                      // Covers the whole Caption rectangle, bars included, so no
                                      // white is left where the snapshot promises text.
                                      s.fill(100, 300, 300, 360, {60, 60, 90});
                                  },
                                  "Caption:"},
                      PictureCase{"hiddenInTheSnapshot",
                                  [](Shot& s) { s.snapshot["ui"]["Btn"]["active"] = false; },
                                  "Btn: not shown"},
                      PictureCase{"unknownToTheSnapshot", [](Shot& s) { s.snapshot["ui"].erase("Caption"); },
                                  "Caption: not in the interface"},
                      PictureCase{"drawnForAnotherScreenSize",
                                  [](Shot& s) {
                                      // Twice the picture's size with the same proportions, which
                                      // shows that a matching aspect ratio is not enough.
                                      s.snapshot["screen"]["size"] = {1080, 1920};
                                  },
                                  "snapshot's screen"}),
    [](const auto& info) { return info.param.label; });

struct LitCase {
    std::string label;
    glm::ivec3 ground;      // most of the picture
    glm::ivec3 patch;       // a quarter of it
    std::string complaint;  // part of the one complaint expected; empty when the picture passes
    friend void PrintTo(const LitCase& c, std::ostream* out) { *out << c.label; }
};

class LitTest : public ::testing::TestWithParam<LitCase> {};

// A floor of 0.15 relative luminance: a mid grey passes, the murky greys of a world in shade fail.
TEST_P(LitTest, TellsALitWorldFromADarkBlob) {
    Shot shot;
    shot.fill(0, 0, Width, Height, GetParam().ground);
    // Drawn after the ground, which would otherwise cover it. The patch is 270 by 480, a quarter
    // of the pixels, too few to move the median off the ground colour.
    shot.fill(0, 0, Width / 2, Height / 2, GetParam().patch);
    const auto complaints = PictureCheck::lit(shot.picture(), 0.15);
    expectComplaint(complaints, GetParam().complaint, true);
}

// Grey 128 has a relative luminance near 0.22 and passes, while 80, 80, 86 is near 0.08. The
// bright-spot case separates median from mean: its ground is near 0.06, yet a quarter of white
// would lift the mean to about 0.29.
INSTANTIATE_TEST_SUITE_P(
    Brightness, LitTest,
    ::testing::Values(LitCase{"midGrey", {128, 128, 128}, {128, 128, 128}, ""},
                      LitCase{"lightStoneWithDarkCorners", {200, 190, 170}, {20, 20, 20}, ""},
                      LitCase{"darkGreyBlob", {80, 80, 86}, {80, 80, 86}, "middle brightness is 0.0"},
                      LitCase{
                          "aBrightSpotDoesNotLightADarkWorld", {60, 70, 50}, {255, 255, 255}, "below 0.150"}),
    [](const auto& info) { return info.param.label; });

TEST(PictureCheck, AnEmptyPictureIsNotLit) {
    EXPECT_FALSE(PictureCheck::lit(engine::PixelBuffer(), 0.15).empty());
}

struct ApartCase {
    std::string label;
    nlohmann::json second;  // the count's rectangle beside an icon at 100,100 - 150,150
    std::string complaint;  // part of the one complaint expected; empty when the pair passes
    friend void PrintTo(const ApartCase& c, std::ostream* out) { *out << c.label; }
};

class ApartTest : public ::testing::TestWithParam<ApartCase> {};

TEST_P(ApartTest, AnIconAndItsCountStandSideBySide) {
    nlohmann::json snapshot = {{"screen", {{"rects", {{"Icon", {100, 100, 150, 150}}}}}}};
    // A null rectangle leaves Count out of the snapshot altogether, which is how the notOnScreen
    // case is made.
    if (!GetParam().second.is_null()) snapshot["screen"]["rects"]["Count"] = GetParam().second;
    const auto complaints = PictureCheck::apart(snapshot, {{"Icon", "Count"}});
    expectComplaint(complaints, GetParam().complaint, true);
}

// Sharing an edge or a corner is no overlap. In the covering case the columns shared are 130 to
// 150 and the rows 100 to 150, hence 20x50.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ApartTest,
    ::testing::Values(ApartCase{"touchingOnTheRight", {150, 95, 230, 155}, ""},
                      ApartCase{"belowWithAGap", {100, 160, 150, 200}, ""},
                      ApartCase{"levelButCloseEnoughToTouchDiagonally", {150, 150, 200, 200}, ""},
                      ApartCase{"coveringTheIconsRightEdge", {130, 95, 230, 155}, "overlap by 20x50"},
                      ApartCase{"insideTheIcon", {110, 110, 120, 120}, "overlap by 10x10"},
                      ApartCase{"notOnScreen", nullptr, "Count: no rectangle"},
                      ApartCase{"notFourNumbers", {150, 95, "wide", 155}, "Count: no rectangle"}),
    [](const auto& info) { return info.param.label; });

struct RunsOutCase {
    std::string label;
    glm::ivec4 strip;       // x0, y0, x1, y1 of a river's patch, rows from the top
    glm::vec2 point;        // where the check looks, shares from the top left
    std::string complaint;  // part of the one complaint expected; empty when the strip runs out
    friend void PrintTo(const RunsOutCase& c, std::ostream* out) { *out << c.label; }
};

class RunsOutTest : public ::testing::TestWithParam<RunsOutCase> {};

// A river across the shaded scene, with a bright bush standing on it halfway.
TEST_P(RunsOutTest, TellsAStripThatLeavesTheViewFromOneThatStopsShort) {
    Shot shot;
    const glm::ivec4 s = GetParam().strip;
    // Turns rows from the top into buffer rows: 200 to 960 becomes 0 to 760, so a strip that ends
    // at Height touches buffer row 0, the bottom edge.
    shot.fill(s.x, Height - s.w, s.z, Height - s.y, {40, 120, 220});
    // The bush hides 10 of the upright river's 40 columns, in rows 480 to 500 from the top, so the
    // strip carries on beside it. It must be drawn after the river to stand on it.
    shot.fill(s.x + 2, Height - 500, s.x + 12, Height - 480, {250, 250, 120});
    expectComplaint(PictureCheck::runsOut(shot.picture(), GetParam().point), GetParam().complaint, true);
}

// The share 0.59 of 540 is column 318, inside the strip's 300 to 340, while 0.45 is column 243, on
// the ground. NaN needs its own case because ordered comparisons with it are false, so a plain
// below-or-above range test would let it through.
INSTANTIATE_TEST_SUITE_P(
    Strips, RunsOutTest,
    ::testing::Values(
        RunsOutCase{"offTheBottom", {300, 200, 340, Height}, {0.59f, 0.3f}, ""},
        RunsOutCase{"offTheSide", {300, 200, Width, 240}, {0.59f, 0.22f}, ""},
        RunsOutCase{"stopsShortOfTheBottom", {300, 200, 340, 700}, {0.59f, 0.3f}, "stops within"},
        RunsOutCase{"pointOnTheGround", {300, 200, 340, Height}, {0.45f, 0.5f}, "stops within"},
        RunsOutCase{"pointOutsideThePicture", {300, 200, 340, Height}, {1.2f, 0.3f}, "outside the picture"},
        RunsOutCase{"pointNotANumber",
                    {300, 200, 340, Height},
                    {std::numeric_limits<float>::quiet_NaN(), 0.3f},
                    "outside the picture"}),
    [](const auto& info) { return info.param.label; });

TEST(PictureCheck, AnUnreadablePictureIsAComplaintNotACrash) {
    EXPECT_FALSE(PictureCheck::check(engine::PixelBuffer(), Shot().snapshot, {"Btn"}).empty());
}

}  // namespace
