/*
 * Checks how pictures are generated, read and size-limited, then tests the built-in pictures and
 * the registry that hands them out. The built-in checks run once for each name in a table,
 * fetching the picture from a fresh registry and measuring its opaque share, clear top corners and
 * colour. The registry test starts from an empty registry instead, so that adding, replacing and
 * refusing can be seen alone.
 */
#include "platform/render/Picture.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/BuiltInPictures.h"
#include "platform/render/PictureRegistry.h"

namespace {
using namespace engine;

TEST(PictureTest, GeneratesTopRowFirstWithYUp) {
    // Red above the middle, blue below, half transparent on the right.
    const Picture picture = Picture::generate(4, 2, [](glm::vec2 p, float) {
        // Alpha 0.5 is 127.5 on the byte scale, and the test expects it rounded up to 128.
        return glm::vec4(p.y > 0 ? 1.0f : 0.0f, 0.0f, p.y > 0 ? 0.0f : 1.0f, p.x > 0 ? 0.5f : 1.0f);
    });
    ASSERT_EQ(picture.width(), 4);
    ASSERT_EQ(picture.height(), 2);
    EXPECT_EQ(picture.at(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(picture.at(0, 1), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(picture.at(3, 0), glm::u8vec4(255, 0, 0, 128));
    // Reading outside the picture gives a clear pixel, on either side, instead of failing.
    EXPECT_EQ(picture.at(4, 0), glm::u8vec4(0));
    EXPECT_EQ(picture.at(-1, 0), glm::u8vec4(0));
    // A negative side gives an empty picture, while a side that is too long is cut to MaxSide.
    EXPECT_TRUE(Picture::generate(-3, 10, [](glm::vec2, float) { return glm::vec4(1.0f); }).empty());
    EXPECT_EQ(Picture(Picture::MaxSide * 2, 1).width(), Picture::MaxSide);
}

// Share of the picture's pixels that are mostly opaque.
double opaqueShare(const Picture& picture) {
    // Alpha 128 and above counts as opaque, so soft edges count about half. The picture must not
    // be empty, as 0 / 0 would give NaN.
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) opaque += picture.at(x, y).a > 127;
    return static_cast<double>(opaque) / (picture.width() * picture.height());
}

struct IconCase {
    // Both the registry key and the test's suffix, so it must be unique and hold only letters,
    // digits and underscores.
    std::string name;
    // Bounds are inclusive. A disc of 0.97 of the side covers 0.785 * 0.97 * 0.97, about 0.74.
    double minShare;
    double maxShare;
};

class BuiltInPicturesTest : public testing::TestWithParam<IconCase> {};

TEST_P(BuiltInPicturesTest, IsARecognisableShapeOnClearGround) {
    const PictureRegistry registry;
    const auto picture = registry.find(GetParam().name);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width(), BuiltInPictures::Size);
    const int last = BuiltInPictures::Size - 1;
    // The corners are clear and the shape covers its share.
    EXPECT_EQ(picture->at(0, 0).a, 0);
    EXPECT_EQ(picture->at(last, 0).a, 0);
    const double share = opaqueShare(*picture);
    EXPECT_GE(share, GetParam().minShare);
    EXPECT_LE(share, GetParam().maxShare);
    // White or grey only, so an image's colour tints it; edges are anti-aliased.
    bool partial = false;
    for (int y = 0; y <= last; ++y)
        for (int x = 0; x <= last; ++x) {
            const glm::u8vec4 p = picture->at(x, y);
            // Clear pixels may hold any colour, since it cannot be seen.
            if (p.a == 0) continue;
            ASSERT_EQ(p.r, p.g);
            ASSERT_EQ(p.g, p.b);
            partial = partial || (p.a > 0 && p.a < 255);
        }
    EXPECT_TRUE(partial);
}

INSTANTIATE_TEST_SUITE_P(Icons, BuiltInPicturesTest,
                         testing::Values(IconCase{"circle", 0.72, 0.76},  // pi/4 of the square
                                         IconCase{"roundedRect", 0.88, 0.96}, IconCase{"button", 0.86, 0.95},
                                         IconCase{"coin", 0.72, 0.76}, IconCase{"star", 0.2, 0.45},
                                         IconCase{"shield", 0.45, 0.75}, IconCase{"lock", 0.3, 0.6},
                                         IconCase{"finger", 0.3, 0.6}, IconCase{"boost", 0.3, 0.5},
                                         IconCase{"hourglass", 0.28, 0.5}, IconCase{"glow", 0.05, 0.09}),
                         [](const testing::TestParamInfo<IconCase>& info) { return info.param.name; });

TEST(PictureRegistryTest, RegistersReplacesAndRefusesEmptyPictures) {
    // Passing false leaves the built-in pictures out.
    PictureRegistry registry(false);
    EXPECT_TRUE(registry.names().empty());
    EXPECT_FALSE(registry.add("nothing", Picture()));
    ASSERT_TRUE(registry.add("dot", Picture(2, 2)));
    // Fetched before the second add, to show that replacing hands out another picture and does not
    // alter the first in place.
    const auto first = registry.find("dot");
    ASSERT_TRUE(registry.add("dot", Picture(3, 3)));
    EXPECT_NE(registry.find("dot"), first);
    EXPECT_EQ(registry.find("dot")->width(), 3);
    EXPECT_EQ(registry.find("missing"), nullptr);
}

}  // namespace
