/*
 * Runs BladeCheck::check() on drawn 200 by 200 pictures instead of real frames. Each case receives
 * a fresh Shot, paints steel on its second picture and may alter the snapshot, after which the
 * test compares the two pictures. Only the presence of a complaint is tested, not which one it is.
 */
#include "BladeCheck.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <ostream>

namespace {
using screencheck::BladeCheck;

constexpr int Side = 200;

// A world of mid colours, drawn once as it is and once with a steel shape on it, and the blade's
// rectangle round the middle.
struct Shot {
    std::vector<std::uint8_t> world = std::vector<std::uint8_t>(static_cast<std::size_t>(Side) * Side * 4);
    std::vector<std::uint8_t> withBlade;
    nlohmann::json snapshot = {{"blade", {{"rect", {50, 50, 150, 150}}}}};

    Shot() {
        // Blue stays at 90 across the world while steel has 196, a difference of 106, so each
        // steel pixel passes ChangeLevel whatever red and green are there.
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) set(world, x, y, {80 + x / 2, 120 + y / 4, 90});
        // Copied after the world is filled, so the two pictures differ only where a case draws.
        withBlade = world;
    }
    static void set(std::vector<std::uint8_t>& pixels, int x, int y, glm::ivec3 c) {
        const std::size_t i = (static_cast<std::size_t>(y) * Side + x) * 4;
        pixels[i] = static_cast<std::uint8_t>(c.r);
        pixels[i + 1] = static_cast<std::uint8_t>(c.g);
        pixels[i + 2] = static_cast<std::uint8_t>(c.b);
        pixels[i + 3] = 255;
    }
    void steel(int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(withBlade, x, y, {174, 184, 196});
    }
};

struct BladeCase {
    const char* name;
    void (*draw)(Shot&);
    bool reads;
    // GoogleTest finds this overload by argument-dependent lookup and prints the name instead of
    // the raw bytes of the case.
    friend void PrintTo(const BladeCase& c, std::ostream* out) { *out << c.name; }
};

class BladeCheckTest : public ::testing::TestWithParam<BladeCase> {};

TEST_P(BladeCheckTest, ABladeCoversASensibleShareOfItsRectangle) {
    Shot shot;
    GetParam().draw(shot);
    const std::vector<std::string> complaints =
        BladeCheck::check(engine::PixelBuffer(Side, Side, shot.withBlade), shot.snapshot,
                          engine::PixelBuffer(Side, Side, shot.world));
    EXPECT_EQ(complaints.empty(), GetParam().reads) << (complaints.empty() ? "" : complaints.front());
}

// With a rectangle of 10000 pixels, Blade covers 60 x 90, or 0.54; EdgeOn covers 6 x 96, about
// 0.06; Slab covers all of it. Only the first lies between MinShare and MaxShare.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BladeCheckTest,
    ::testing::Values(BladeCase{"Blade", [](Shot& s) { s.steel(70, 55, 130, 145); }, true},
                      BladeCase{"EdgeOn", [](Shot& s) { s.steel(98, 52, 104, 148); }, false},
                      BladeCase{"Slab", [](Shot& s) { s.steel(50, 50, 150, 150); }, false},
                      BladeCase{"Nothing", [](Shot&) {}, false},
                      BladeCase{"OffScreen",
                                [](Shot& s) {
                                    s.steel(0, 55, 30, 145);
                                    // Just 40 of the 100 columns are on screen, 0.4 against
                                    // MinOnScreen. The steel fills 0.675 of that visible part, so
                                    // the share alone would let this case through.
                                    s.snapshot["blade"]["rect"] = {-60, 50, 40, 150};
                                },
                                false},
                      BladeCase{"NoRectangle",
                                [](Shot& s) {
                                    s.steel(70, 55, 130, 145);
                                    // The steel is the same as in Blade, so the missing section is
                                    // what makes this case fail.
                                    s.snapshot.erase("blade");
                                },
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
