/*
 * Checks in the built scene that a booster's count or price has the right icon to its left and on
 * its line. The test takes three names per row, finds the two widgets, looks for the picture on
 * the icon or its direct children, and compares their layout rectangles. The scene is built for a
 * returning player on the Valley and started before anything is looked up.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/SceneFixture.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiLookup.h"

namespace contenttest {
namespace {

using holdfast::ThemeEnum;

struct CountIcon {
    const char* count;    // the widget showing a booster's count or price
    const char* icon;     // the image beside it, or the disc it stands on
    const char* picture;  // the booster's picture, on the icon or the glyph on its disc
    // GoogleTest finds this friend by the argument's type and prints the widget name in place of
    // the struct's raw bytes.
    friend void PrintTo(const CountIcon& c, std::ostream* out) { *out << c.count; }
};

class BoosterIconTest : public SceneFixture, public ::testing::WithParamInterface<CountIcon> {};

// Wherever a booster's count appears, its icon stands just left of it, on the same line.
TEST_P(BoosterIconTest, EveryBoosterCountHasItsIconBesideIt) {
    returningPlayerOn(ThemeEnum::Valley);
    build();
    begin();
    const engine::SceneObject* count = engine::UiLookup::find(*scene, GetParam().count);
    const engine::SceneObject* icon = engine::UiLookup::find(*scene, GetParam().icon);
    ASSERT_NE(count, nullptr);
    // These checks must be fatal, since both pointers are dereferenced below.
    ASSERT_NE(icon, nullptr) << "no icon beside " << GetParam().count;
    const auto* image = icon->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    // A plain icon carries the picture itself; a disc carries it on a child image. One match in
    // either place is enough.
    bool pictured = image->picture == GetParam().picture;
    for (const engine::SceneObject* child : icon->children())
        if (const auto* glyph = child->GetComponent<engine::Image>())
            pictured |= glyph->picture == GetParam().picture;
    EXPECT_TRUE(pictured) << "the icon shows " << image->picture;

    const auto countPlace = engine::UiLayout::of(*count);
    const auto iconPlace = engine::UiLayout::of(*icon);
    // A widget may yield no layout, so both results are checked before they are read.
    ASSERT_TRUE(countPlace && iconPlace);
    const float iconMiddleY = iconPlace->origin.y + iconPlace->extent.y * 0.5f;
    // The two ends are sorted because an extent may be negative: origin 200 with extent -40 spans
    // 160 to 200. The icon's middle has to fall strictly inside that span.
    const float countLow = std::min(countPlace->origin.y, countPlace->origin.y + countPlace->extent.y);
    const float countHigh = std::max(countPlace->origin.y, countPlace->origin.y + countPlace->extent.y);
    EXPECT_GT(iconMiddleY, countLow);
    EXPECT_LT(iconMiddleY, countHigh) << "on the count's line";
    const float countMiddleX = countPlace->origin.x + countPlace->extent.x * 0.5f;
    // Middles are compared, not edges, so the rectangles may overlap: an icon centred at 40 passes
    // beside a count centred at 90 whatever their widths.
    EXPECT_LT(iconPlace->origin.x + iconPlace->extent.x * 0.5f, countMiddleX) << "left of the count";
}

// The count's name becomes the test's name, so it must be unique among the rows and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Counts, BoosterIconTest,
                         ::testing::Values(CountIcon{"txtExtract", "ExtractIcon", "boost"},
                                           CountIcon{"txtShield", "ShieldIcon", "shield"},
                                           CountIcon{"txtWpnSlow", "SlowerIcon", "hourglass"},
                                           CountIcon{"ExtractCount", "ExtractCountIcon", "boost"},
                                           CountIcon{"ShieldCount", "ShieldCountIcon", "shield"},
                                           CountIcon{"SlowerCount", "SlowerCountIcon", "hourglass"},
                                           CountIcon{"BtnBonus0Price", "BtnBonus0Icon", "boost"},
                                           CountIcon{"BtnBonus1Price", "BtnBonus1Icon", "shield"},
                                           CountIcon{"BtnBonus2Price", "BtnBonus2Icon", "hourglass"},
                                           CountIcon{"timeExtract", "ExtractTimerIcon", "boost"},
                                           CountIcon{"timeWpnSlow", "SlowerTimerIcon", "hourglass"}),
                         [](const auto& info) { return std::string(info.param.count); });

}  // namespace
}  // namespace contenttest
