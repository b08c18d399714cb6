/*
 * Checks how TextLayout::build turns runs of text into positioned pieces: wrapping, alignment in a
 * box, a shared baseline and the choice of raster size. The tests go through layOut, which
 * supplies made-up metrics simple enough that the expected pixels can be worked out by hand. What
 * they read back is the result's list of pieces and its overall size.
 */
#include "platform/gles/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace engine;

// Every character is half the pixel size wide; the baseline sits at 0.8 of a line.
class FixedMetrics : public TextMetrics {
public:
    float width(std::string_view text, TextFace, int pixelSize) override {
        // At 20 px a character is 10 px wide, so "abcd" measures 40 px.
        return static_cast<float>(text.size()) * pixelSize * 0.5f;
    }
    float ascent(TextFace, int pixelSize) override { return pixelSize * 0.8f; }
    float lineHeight(TextFace, int pixelSize) override { return static_cast<float>(pixelSize); }
};

TextLayout::Result layOut(const std::vector<TextLayout::Run>& runs, glm::vec2 box, TextAlignment alignment) {
    // The metrics live only for this call, so the returned result has to stand on its own.
    FixedMetrics metrics;
    return TextLayout::build(runs, box, alignment, metrics);
}

std::vector<std::string> textsOf(const TextLayout::Result& result) {
    std::vector<std::string> texts;
    for (const auto& piece : result.pieces) texts.push_back(piece.text);
    return texts;
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksAtNewlines) {
    // 10 px a character at 20 px: "alpha beta" is 100 px, a box of 120 px holds it, not with "gamma".
    const auto result =
        layOut({{"alpha beta gamma\ndelta", 20.0f}}, {120.0f, 200.0f}, TextAlignment::TopLeft);
    EXPECT_EQ(textsOf(result), (std::vector<std::string>{"alpha beta", "gamma", "delta"}));
    ASSERT_EQ(result.pieces.size(), 3u);
    EXPECT_FLOAT_EQ(result.pieces[0].width, 100.0f);
    // Lines are 20 px high, so the second starts at 20 and the third at 40. The block is as wide
    // as its widest line, 100 px, and 3 × 20 = 60 px high.
    EXPECT_FLOAT_EQ(result.pieces[1].position.y, 20.0f);
    EXPECT_FLOAT_EQ(result.pieces[2].position.y, 40.0f);
    EXPECT_EQ(result.size, glm::vec2(100.0f, 60.0f));
}

TEST(TextLayoutTest, KeepsAWordLongerThanTheBoxWholeAndNeverWrapsWithoutWidth) {
    // "unbreakable" is 11 × 10 = 110 px against a box of 50 px; it gets a line to itself instead
    // of being split.
    EXPECT_EQ(textsOf(layOut({{"a unbreakable b", 20.0f}}, {50.0f, 100.0f}, TextAlignment::TopLeft)),
              (std::vector<std::string>{"a", "unbreakable", "b"}));
    // A box width of 0 means no limit, so the same text stays on one line.
    EXPECT_EQ(textsOf(layOut({{"a unbreakable b", 20.0f}}, {0.0f, 100.0f}, TextAlignment::TopLeft)),
              (std::vector<std::string>{"a unbreakable b"}));
}

struct AlignCase {
    TextAlignment alignment;
    // The free space is 60 px across and 40 px down: the near edge takes none of it, the centre
    // half (30, 20) and the far edge the whole (60, 40).
    glm::vec2 position;  // of a 40 × 20 line in a 100 × 60 box
};

class TextAlignmentTest : public testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignmentTest, PlacesTheBlock) {
    const auto result = layOut({{"abcd", 20.0f}}, {100.0f, 60.0f}, GetParam().alignment);
    ASSERT_EQ(result.pieces.size(), 1u);
    EXPECT_EQ(result.pieces[0].position, GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignmentTest,
    testing::Values(AlignCase{TextAlignment::TopLeft, {0, 0}}, AlignCase{TextAlignment::Top, {30, 0}},
                    AlignCase{TextAlignment::TopRight, {60, 0}}, AlignCase{TextAlignment::Left, {0, 20}},
                    AlignCase{TextAlignment::Center, {30, 20}}, AlignCase{TextAlignment::Right, {60, 20}},
                    AlignCase{TextAlignment::BottomLeft, {0, 40}}, AlignCase{TextAlignment::Bottom, {30, 40}},
                    AlignCase{TextAlignment::BottomRight, {60, 40}}));

TEST(TextLayoutTest, SizesShareABaselineAndColoursStayWithTheirRuns) {
    const glm::vec4 gold(1.0f, 0.8f, 0.2f, 1.0f);
    const auto result = layOut({{"12", 20.0f, glm::vec4(1.0f), true}, {"K", 40.0f, gold, false}},
                               {0.0f, 0.0f}, TextAlignment::TopLeft);
    ASSERT_EQ(result.pieces.size(), 2u);
    const auto& small = result.pieces[0];
    const auto& large = result.pieces[1];
    // With ascents of 16 and 32 px, the small piece has to start 16 px lower than the large one
    // for the baselines to meet.
    EXPECT_FLOAT_EQ(small.position.y + 0.8f * 20.0f, large.position.y + 0.8f * 40.0f);
    EXPECT_FLOAT_EQ(large.position.x, small.width);
    EXPECT_TRUE(small.faceColored);
    EXPECT_FALSE(large.faceColored);
    EXPECT_EQ(large.color, gold);
    // The taller run sets the line's height.
    EXPECT_FLOAT_EQ(result.size.y, 40.0f);
}

TEST(TextLayoutTest, DropsTrailingSpacesSoCentredTextIsCentred) {
    // "ab" is 20 px wide, so it starts at (100 - 20) / 2 = 40. Counting the three spaces would
    // make it 50 px and move it to 25.
    const auto result = layOut({{"ab   ", 20.0f}}, {100.0f, 20.0f}, TextAlignment::Center);
    ASSERT_EQ(result.pieces.size(), 1u);
    EXPECT_EQ(result.pieces[0].text, "ab");
    EXPECT_FLOAT_EQ(result.pieces[0].position.x, 40.0f);
}

TEST(TextLayoutTest, RasterisesLargeSizesInCoarseStepsAndScalesThem) {
    // Small sizes round to the nearest pixel and never fall below 1, even for negative input; 101
    // goes up to a coarser step, and huge sizes stop at the maximum.
    EXPECT_EQ(TextLayout::fontPixelsFor(17.4f), 17);
    EXPECT_EQ(TextLayout::fontPixelsFor(0.2f), 1);
    EXPECT_EQ(TextLayout::fontPixelsFor(-5.0f), 1);
    EXPECT_EQ(TextLayout::fontPixelsFor(101.0f), 104);
    EXPECT_EQ(TextLayout::fontPixelsFor(5000.0f), TextLayout::MaxFontPixels);
    const auto result = layOut({{"ab", 101.0f}}, {0.0f, 0.0f}, TextAlignment::TopLeft);
    ASSERT_EQ(result.pieces.size(), 1u);
    EXPECT_EQ(result.pieces[0].fontPixels, 104);
    // Two characters at 104 px measure 104, and scaling by 101 / 104 brings that back to the
    // requested size.
    EXPECT_NEAR(result.pieces[0].width, 101.0f, 1e-3f);  // measured at 104 px, drawn at 101
}

}  // namespace
