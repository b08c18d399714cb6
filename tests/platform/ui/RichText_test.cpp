/*
 * Checks how RichText turns text with size and colour tags into runs of one style. A table of
 * markup strings and expected runs goes through one parameterised test that compares text, size
 * and colour in order. A tag that is not accepted stays in the text as it was written.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace engine;

const glm::vec4 white{1, 1, 1, 1};
const glm::vec4 red{1, 0, 0, 1};
const glm::vec4 green{0, 1, 0, 1};
// The style that the table's runs have outside of any tag.
const RichText::Style base{36.0f, white};

struct Expected {
    std::string text;
    float size;
    glm::vec4 color;
};

struct MarkupCase {
    const char* name;
    std::string text;
    std::vector<Expected> runs;
};

void PrintTo(const MarkupCase& c, std::ostream* os) {
    *os << c.name;
}

// Zeros in front leave the value at 10, a good size, so the tag is refused for its length and not
// for its number.
const std::string longTag = "<size=" + std::string(70, '0') + "10>x";

// Sizes and colours end independently: in the interleaved case </size> ends the 20 while green
// goes on until y is done. With sizes 10 and 20 nested, the first closing goes back to 10. A hex
// alpha of 80 is 128, hence 128 / 255. Neighbouring runs of equal style are joined, so a size of
// 36 on a base of 36 gives the single run "abc".
const MarkupCase markupCases[] = {
    {"SuffixSizeLastsToTheEnd", "100<size=30>K", {{"100", 36, white}, {"K", 30, white}}},
    {"OnlyASizedLetter", "<size=30>K", {{"K", 30, white}}},
    {"DecimalSize", "4.9<size=20.5>s", {{"4.9", 36, white}, {"s", 20.5f, white}}},
    {"HexColourClosed", "a<color=#FF0000>b</color>c", {{"a", 36, white}, {"b", 36, red}, {"c", 36, white}}},
    {"NamedColourNestedWithSize",
     "<color=red>a<size=20>b</size>c</color>d",
     {{"a", 36, red}, {"b", 20, red}, {"c", 36, red}, {"d", 36, white}}},
    {"ClosingsEndTheLatestTagOfTheirKind",
     "<size=10><size=20>a</size>b</size>c",
     {{"a", 20, white}, {"b", 10, white}, {"c", 36, white}}},
    {"InterleavedKindsCloseIndependently",
     "<size=20><color=#00ff00>x</size>y",
     {{"x", 20, green}, {"y", 36, green}}},
    {"HexWithAlpha", "<color=#FF000080>a", {{"a", 36, {1, 0, 0, 128.0f / 255.0f}}}},
    {"QuotedAndAnyCase", "<SIZE=\"24\">q</Size>r", {{"q", 24, white}, {"r", 36, white}}},
    {"UnopenedClosingIsText", "a</size>b</color>", {{"a</size>b</color>", 36, white}}},
    {"UnknownTagIsText", "<b>bold</b>", {{"<b>bold</b>", 36, white}}},
    {"BadSizeIsText", "<size=abc>x<size=0>y<size=-3>z", {{"<size=abc>x<size=0>y<size=-3>z", 36, white}}},
    {"HugeSizeIsText", "<size=5000>x", {{"<size=5000>x", 36, white}}},
    {"SizeWithTrailingJunkIsText", "<size=30px>x", {{"<size=30px>x", 36, white}}},
    {"BadColoursAreText",
     "<color=#12345>x<color=chartreuse>y",
     {{"<color=#12345>x<color=chartreuse>y", 36, white}}},
    {"BracketsWithoutATag", "a < b > c <", {{"a < b > c <", 36, white}}},
    {"UnclosedBracketBeforeATag", "<<size=10>x", {{"<", 36, white}, {"x", 10, white}}},
    {"OverlongTagIsText", longTag, {{longTag, 36, white}}},
    {"MarkupWithoutTextGivesNoRuns", "<size=30></size><color=red>", {}},
    {"SameStyleOnBothSidesOfATagPairMerges", "a<size=36>b</size>c", {{"abc", 36, white}}},
};

class RichTextCase : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextCase, ParsesIntoStyledRuns) {
    const auto runs = RichText::parse(GetParam().text, base);
    const auto& expected = GetParam().runs;
    // Stops the test when the counts differ, since the loop below indexes both lists.
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        EXPECT_EQ(runs[i].text, expected[i].text);
        EXPECT_FLOAT_EQ(runs[i].style.size, expected[i].size);
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(runs[i].style.color[channel], expected[i].color[channel], 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(Markup, RichTextCase, ::testing::ValuesIn(markupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextTest, TagColourKeepsTheFadeOfTheBaseAndPlainDropsTheMarkup) {
    const auto runs = RichText::parse("a<color=red>b", {30.0f, {0.2f, 0.2f, 0.2f, 0.5f}});
    ASSERT_EQ(runs.size(), 2u);
    // The second run takes the red of the tag but the alpha of 0.5 from the base, so text that is
    // fading does not turn opaque at a tag.
    EXPECT_NEAR(runs[1].style.color.r, 1.0f, 1e-6f);
    EXPECT_NEAR(runs[1].style.color.a, 0.5f, 1e-6f);
    // The size tag is markup and goes; <b> is no known tag, so it counts as text and stays.
    EXPECT_EQ(RichText::plain("Coins 12<size=30>K <b>"), "Coins 12K <b>");
}

}  // namespace
