/*
 * Tests the generator that keeps a chain of background tiles going. Each template is copied twice,
 * and the copies move between the chain root and a parking area under backupBackgrounds. Most
 * tests add templates with tiles(), let show() select the world and build the first tiles, then
 * drive the chain through Next(), Reset() or OnThemeChange(). Delayed work runs only as steps()
 * advances time by 0.02 s a step, so the step counts sit around the 0.1 s build delay and the 0.5
 * s parking delay. Results are read from the chain, the parked list, the scene's object count and
 * the log.
 */
#include "playfield/BackgroundGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gameplay/MotorGame.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Random.h"
#include "playfield/BackgroundPart.h"
#include "playfield/Generation.h"
#include "support/PlayfieldFixture.h"

namespace {

using gametest::TemplateTile;
using holdfast::BackgroundPart;
using holdfast::ThemeEnum;
using R = holdfast::RoadStateEnum;
using W = holdfast::WaterStateEnum;

// With no road and no water at either end, such a tile can follow any other made here, so a test
// does not depend on which copy is drawn.
TemplateTile plain(const std::string& name, bool rotated = false) {
    return {name, R::NoRoad, W::NoWater, R::NoRoad, W::NoWater, rotated};
}

class BackgroundGeneratorTest : public gametest::PlayfieldFixture {
protected:
    // Has to come before show(), as the templates are looked up when a world is selected. The
    // first test adds them later and therefore calls OnThemeChange() itself.
    void tiles(ThemeEnum world, const std::vector<TemplateTile>& set) {
        for (const TemplateTile& tile : set) addTile(world, tile);
    }
    // The owned Valley selected and its chain built (0.1 s after the selection).
    void show() {
        startSelected();
        steps(6);
    }
    // A tile copy parked by hand, for draws made directly.
    BackgroundPart& parkCopy(const std::string& name) {
        // Being a child of backupBackgrounds is what makes the copy count as parked. It keeps the
        // default edges of BackgroundPart.
        return scene->CreateObject(name, backupBackgrounds).AddComponent<BackgroundPart>();
    }
    static std::vector<std::string> namesOf(const std::vector<BackgroundPart*>& parts) {
        std::vector<std::string> names;
        for (const BackgroundPart* part : parts) names.push_back(part->object().name);
        return names;
    }
    std::vector<std::string> backgroundLines() const {
        std::vector<std::string> lines;
        // rfind() limited to position 0 is a prefix test, so lines logged by other systems are
        // dropped.
        for (const std::string& line : logLines)
            if (line.rfind("background:", 0) == 0) lines.push_back(line);
        return lines;
    }
    ::testing::AssertionResult continuous() const {
        const std::vector<BackgroundPart*> chainTiles = chain->chainTiles();
        // Starts at the second tile because the first has nothing to continue; a chain of no tiles
        // or one tile passes.
        for (std::size_t i = 1; i < chainTiles.size(); ++i)
            if (!chainTiles[i]->startsWith(chainTiles[i - 1]->RoadEnd, chainTiles[i - 1]->WaterEnd))
                return ::testing::AssertionFailure() << chainTiles[i]->object().name << " does not continue "
                                                     << chainTiles[i - 1]->object().name;
        return ::testing::AssertionSuccess();
    }
    // Counts the whole scene, so a tile or ground made or destroyed under any parent changes the
    // number.
    std::size_t liveObjects() const { return scene->objects().size(); }
};

// --- filling ---

TEST_F(BackgroundGeneratorTest, AWorldsTemplatesAreCopiedTwiceAFifthOfASecondLaterAndAFreshChainTakesThree) {
    startSelected();  // the Valley shown at scene start has no tiles yet
    tiles(ThemeEnum::Valley, {plain("T0"), plain("T1"), plain("T2")});
    chain->OnThemeChange(ThemeEnum::Valley);
    // Three templates times two copies, each a tile plus its ground, must add 3 * 2 * 2 = 12 to
    // this number.
    const std::size_t before = liveObjects();
    EXPECT_TRUE(chain->IsInvoking("InstantiateBackgrounds"));
    steps(4);
    EXPECT_EQ(chain->object().childCount(), 0u) << "nothing before 0.1 s";
    EXPECT_EQ(backupBackgrounds->childCount(), 0u);
    steps(2);

    EXPECT_EQ(liveObjects(), before + 12) << "six copies, each with its ground";
    EXPECT_EQ(chain->count, 3);
    const std::vector<std::string> inChain = namesOf(chain->chainTiles());
    const std::vector<std::string> parked = namesOf(chain->parkedTiles());
    ASSERT_EQ(inChain.size(), 3u);
    // Chain and parking area together must hold exactly two of each name, which shows that a copy
    // is moved into the chain and not duplicated.
    std::multiset<std::string> all(inChain.begin(), inChain.end());
    all.insert(parked.begin(), parked.end());
    EXPECT_EQ(all, (std::multiset<std::string>{"T0", "T0", "T1", "T1", "T2", "T2"}));
    // The parking order is also alphabetical order, which std::includes() needs. A remainder such
    // as T0, T1, T2 is then found in it from left to right.
    const std::vector<std::string> parkingOrder{"T0", "T0", "T1", "T1", "T2", "T2"};
    EXPECT_TRUE(std::includes(parkingOrder.begin(), parkingOrder.end(), parked.begin(), parked.end()))
        << "the copies left parked keep their parking order";
    for (const BackgroundPart* tile : chain->parkedTiles()) EXPECT_FALSE(tile->object().isTemplate());
}

// Tile sets in which every exit edge starts three templates, so every draw finds a match.
struct ChainCase {
    const char* name;
    std::vector<TemplateTile> set;
    friend void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }
};

// Three templates for an edge mean six copies that start with it. At most three tiles are in the
// chain when Next() draws, so at least three matching copies are still parked.
class BackgroundChainTest : public BackgroundGeneratorTest,
                            public ::testing::WithParamInterface<ChainCase> {};

TEST_P(BackgroundChainTest, EveryTileContinuesTheRoadAndWaterOfTheOneBeforeIt) {
    tiles(ThemeEnum::Valley, GetParam().set);
    show();
    ASSERT_TRUE(continuous());
    std::set<std::string> seen;
    for (int step = 0; step < 300; ++step) {
        chain->Next();
        ASSERT_TRUE(continuous()) << "step " << step;
        for (const std::string& name : namesOf(chain->chainTiles())) seen.insert(name);
        // 0.6 s is enough for the oldest tile to be parked before the next draw. Without the wait
        // the chain would keep its tiles and the parked copies would run out.
        steps(30);
    }
    // Copies carry their template's name and the names within a set differ, so the number of
    // distinct names is the number of templates seen.
    EXPECT_EQ(seen.size(), GetParam().set.size()) << "every template comes up";
    // A draw that finds no match logs a line, so an empty list shows that every tile was a real
    // match.
    EXPECT_TRUE(backgroundLines().empty());
}

// Each tile gives road and water at its start, then road and water at its end, then whether it is
// rotated. LM starts with road Left and ends with road Middle, so only MM, ML or MM2 may follow
// it.
INSTANTIATE_TEST_SUITE_P(
    TileSets, BackgroundChainTest,
    ::testing::Values(ChainCase{"Roads",
                                {{"LL", R::Left, W::NoWater, R::Left, W::NoWater},
                                 {"LM", R::Left, W::NoWater, R::Middle, W::NoWater},
                                 {"LL2", R::Left, W::NoWater, R::Left, W::NoWater, true},
                                 {"MM", R::Middle, W::NoWater, R::Middle, W::NoWater},
                                 {"ML", R::Middle, W::NoWater, R::Left, W::NoWater, true},
                                 {"MM2", R::Middle, W::NoWater, R::Middle, W::NoWater}}},
                      ChainCase{"Water",
                                {{"AA", R::NoRoad, W::Left, R::NoRoad, W::Left},
                                 {"AB", R::NoRoad, W::Left, R::NoRoad, W::Right},
                                 {"AB2", R::NoRoad, W::Left, R::NoRoad, W::Right, true},
                                 {"BB", R::NoRoad, W::Right, R::NoRoad, W::Right},
                                 {"BA", R::NoRoad, W::Right, R::NoRoad, W::Left},
                                 {"BA2", R::NoRoad, W::Right, R::NoRoad, W::Left, true}}},
                      ChainCase{"RoadsAndWater",
                                {{"P1", R::Middle, W::Left, R::Middle, W::Left},
                                 {"P2", R::Middle, W::Left, R::Right, W::Right},
                                 {"P3", R::Middle, W::Left, R::NoRoad, W::NoWater, true},
                                 {"Q1", R::Right, W::Right, R::Right, W::Right},
                                 {"Q2", R::Right, W::Right, R::Middle, W::Left},
                                 {"Q3", R::Right, W::Right, R::NoRoad, W::NoWater},
                                 {"Z1", R::NoRoad, W::NoWater, R::NoRoad, W::NoWater, true},
                                 {"Z2", R::NoRoad, W::NoWater, R::Middle, W::Left},
                                 {"Z3", R::NoRoad, W::NoWater, R::Right, W::Right}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the first tile of a chain ---

class FirstTileTest : public BackgroundGeneratorTest, public ::testing::WithParamInterface<int> {};

// Gen() without edges picks the opening tile from all parked ones but the last: five parked leave
// four candidates, two leave one. A single parked tile is the exception, or there would be nothing
// to draw.
TEST_P(FirstTileTest, NeverTheLastParkedButAnyOther) {
    const int parkedCount = GetParam();
    start();
    for (int i = 0; i < parkedCount; ++i) parkCopy("P" + std::to_string(i));
    const std::vector<BackgroundPart*> parked = chain->parkedTiles();
    std::set<const BackgroundPart*> drawn;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        // Fixed seeds vary the draws yet give the same result on each run. Gen() leaves its pick
        // parked, so all 200 draws see the same list.
        chain->random = engine::Random(seed);
        BackgroundPart* first = chain->Gen();
        ASSERT_NE(first, nullptr);
        drawn.insert(first);
    }
    if (parkedCount == 1) {
        EXPECT_EQ(drawn, std::set<const BackgroundPart*>{parked.front()});
    } else {
        EXPECT_EQ(drawn.count(parked.back()), 0u) << "the last parked tile never opens a chain";
        EXPECT_EQ(drawn.size(), static_cast<std::size_t>(parkedCount - 1)) << "every other one can";
    }
    EXPECT_EQ(chain->parkedTiles(), parked) << "a draw moves nothing";
}

INSTANTIATE_TEST_SUITE_P(ParkedTiles, FirstTileTest, ::testing::Values(1, 2, 5));

// --- placement ---

struct SlotCase {
    const char* name;
    bool rotated;
    int slot;
    glm::vec3 expected;
    friend void PrintTo(const SlotCase& c, std::ostream* out) { *out << c.name; }
};

class SlotTest : public BackgroundGeneratorTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotTest, ATileLiesAtItsSlotOrAtTheRotatedOffsetFromIt) {
    const SlotCase& c = GetParam();
    // All three templates share the rotation, so the expected position holds whichever copy is
    // drawn for the slot.
    tiles(ThemeEnum::Valley, {plain("A", c.rotated), plain("B", c.rotated), plain("C", c.rotated)});
    show();
    while (chain->count <= c.slot) chain->Next();
    const auto chainTiles = chain->chainTiles();
    // count minus the chain length is the slot of the oldest tile still in the chain. For slot 3
    // the chain holds four tiles and count is 4, so the index is 3 - (4 - 4) = 3.
    const int index = c.slot - (chain->count - static_cast<int>(chainTiles.size()));
    EXPECT_EQ(chainTiles.at(index)->object().localPosition, c.expected);
}

// Slots lie 8 units apart along z, and a rotated tile is shifted by (7,0,7): slot 3 is at z = 24,
// or at 24 + 7 = 31 when rotated.
INSTANTIATE_TEST_SUITE_P(Slots, SlotTest,
                         ::testing::Values(SlotCase{"PlainSlot0", false, 0, {0.0f, 0.0f, 0.0f}},
                                           SlotCase{"PlainSlot2", false, 2, {0.0f, 0.0f, 16.0f}},
                                           SlotCase{"PlainSlot3", false, 3, {0.0f, 0.0f, 24.0f}},
                                           SlotCase{"RotatedSlot0", true, 0, {7.0f, 0.0f, 7.0f}},
                                           SlotCase{"RotatedSlot2", true, 2, {7.0f, 0.0f, 23.0f}},
                                           SlotCase{"RotatedSlot3", true, 3, {7.0f, 0.0f, 31.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a run ---

TEST_F(BackgroundGeneratorTest, AnExtensionHoldsFourTilesForHalfASecondThenParksTheOldest) {
    tiles(ThemeEnum::Valley, {plain("T0"), plain("T1"), plain("T2")});
    show();
    // The pointer stays valid after the tile leaves the chain, because parking moves the object
    // and does not destroy it.
    const BackgroundPart* oldest = chain->chainTiles().front();
    chain->Next();
    EXPECT_EQ(chain->object().childCount(), 4u);
    EXPECT_EQ(chain->count, 4);
    EXPECT_EQ(chain->chainTiles().back()->object().localPosition, glm::vec3(0.0f, 0.0f, 24.0f));
    steps(24);
    EXPECT_EQ(chain->object().childCount(), 4u) << "still four after 0.48 s";
    // Two more steps make 0.52 s, just past the half second.
    steps(2);
    EXPECT_EQ(chain->object().childCount(), 3u);
    EXPECT_EQ(chain->parkedTiles().back(), oldest) << "parked at the end of the parking order";
    EXPECT_EQ(oldest->object().localPosition, glm::vec3(0.0f));
    EXPECT_EQ(chain->count, 4) << "slots only grow";
}

TEST_F(BackgroundGeneratorTest, NoTileIsMadeOrDestroyedDuringARun) {
    tiles(ThemeEnum::Valley, {plain("T0"), plain("T1"), plain("T2", true)});
    show();
    // Gathers pointers and not names, since two copies share each name and a replaced tile could
    // not be told apart by it.
    auto everyTile = [&] {
        std::set<const BackgroundPart*> found;
        for (const BackgroundPart* tile : chain->chainTiles()) found.insert(tile);
        for (const BackgroundPart* tile : chain->parkedTiles()) found.insert(tile);
        return found;
    };
    const std::set<const BackgroundPart*> pool = everyTile();
    startRun();
    // Taken after startRun(), so objects made when a run starts do not disturb the comparison.
    const std::size_t objects = liveObjects();
    for (int step = 0; step < 12; ++step) {
        blockStep();
        EXPECT_EQ(liveObjects(), objects) << "block step " << step + 1;
    }
    // Three tiles from show() plus 12 / 2 = 6 extensions give 9.
    EXPECT_EQ(chain->count, 3 + 6) << "one tile every second block step";
    EXPECT_EQ(everyTile(), pool);
    EXPECT_EQ(chain->object().childCount(), 3u);
}

TEST_F(BackgroundGeneratorTest, ResetParksTheChainAndBuildsAFreshOneAtTheStartPosition) {
    tiles(ThemeEnum::Valley, {plain("T0"), plain("T1"), plain("T2")});
    show();
    // Three extensions, each with time to park its oldest tile, raise count to 6, so Reset() has
    // used slots to start over from.
    for (int i = 0; i < 3; ++i) {
        chain->Next();
        steps(30);
    }
    // Tile positions are relative to this root, so Reset() must bring the root back as well as the
    // slots.
    chain->object().localPosition = {0.0f, -1.0f, -40.0f};
    const std::size_t objects = liveObjects();

    chain->Reset();
    EXPECT_EQ(chain->object().localPosition, chain->StartPos);
    EXPECT_EQ(chain->StartPos, glm::vec3(0.0f, -1.0f, 4.0f)) << "where the chain root stood at scene start";
    EXPECT_EQ(chain->count, 3);
    std::vector<glm::vec3> slots;
    for (const BackgroundPart* tile : chain->chainTiles()) slots.push_back(tile->object().localPosition);
    EXPECT_EQ(slots, (std::vector<glm::vec3>{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 8.0f}, {0.0f, 0.0f, 16.0f}}));
    EXPECT_EQ(chain->parkedTiles().size(), 3u);
    for (const BackgroundPart* tile : chain->parkedTiles())
        EXPECT_EQ(tile->object().localPosition, glm::vec3(0.0f));
    // The step gives a delayed destruction time to show up in the count.
    steps(1);
    EXPECT_EQ(liveObjects(), objects);
}

// --- world changes ---

TEST_F(BackgroundGeneratorTest, ANewWorldDestroysTheOldTilesAtOnceAndBuildsItsOwnChainLater) {
    tiles(ThemeEnum::Valley, {plain("V0"), plain("V1"), plain("V2")});
    tiles(ThemeEnum::Desert, {plain("D0"), plain("D1"), plain("D2"), plain("D3")});
    show();
    engine::SceneObject& desertArea = scene->CreateObject("DesertArea");
    desertArea.localPosition = {-20.0f, 0.0f, 0.0f};
    // Taken with DesertArea already in the scene, so the later difference of 12 comes from tiles
    // and grounds alone.
    const std::size_t withValley = liveObjects();
    // The new parent stands at x = -20, so a local position equal to StartPos means the root is
    // placed relative to the new area and not at its old spot in the world.
    chain->object().SetParent(&desertArea, true);

    chain->OnThemeChange(ThemeEnum::Desert);
    EXPECT_EQ(chain->object().childCount(), 0u) << "the chain is empty at once";
    EXPECT_TRUE(chain->parkedTiles().empty());
    EXPECT_EQ(chain->count, 0);
    EXPECT_EQ(chain->object().localPosition, chain->StartPos) << "back at its start, under the new area";
    EXPECT_EQ(chain->Theme, ThemeEnum::Desert);
    // Counts templates and not copies: these four give eight copies later, three for the chain and
    // five left parked.
    EXPECT_EQ(chain->totalParts, 4);
    steps(1);
    EXPECT_EQ(liveObjects(), withValley - 12) << "the six Valley copies and their grounds are gone";

    // With the step above this makes six, or 0.12 s, enough for the delayed build.
    steps(5);
    EXPECT_EQ(chain->object().childCount(), 3u);
    EXPECT_EQ(chain->parkedTiles().size(), 5u);
    for (const BackgroundPart* tile : chain->chainTiles()) EXPECT_EQ(tile->object().name.front(), 'D');
}

TEST_F(BackgroundGeneratorTest, AWorldWithoutTilesGetsNoChainAndNoDelayedCall) {
    tiles(ThemeEnum::Valley, {plain("V0"), plain("V1"), plain("V2")});
    show();
    chain->OnThemeChange(ThemeEnum::Castle);
    EXPECT_FALSE(chain->HasBackground());
    EXPECT_EQ(chain->totalParts, 0);
    EXPECT_FALSE(chain->IsInvoking("InstantiateBackgrounds"));
    // 0.4 s is four times the build delay, so a build that had been scheduled after all would have
    // filled the chain by now.
    steps(20);
    EXPECT_EQ(chain->object().childCount(), 0u);
    EXPECT_EQ(backupBackgrounds->childCount(), 0u);
    EXPECT_TRUE(backgroundLines().empty());
}

// --- tile sets that cannot continue the chain ---

TEST_F(BackgroundGeneratorTest, ADrawWithoutAMatchTakesAnyParkedTileAndLogsOneLine) {
    start();
    for (const char* name : {"P0", "P1", "P2"}) parkCopy(name);
    // The default edges of the three copies do not match this request, so the draw falls back to
    // any of them. Which one is random, so the expected line is put together from the name of the
    // tile returned.
    BackgroundPart* taken = chain->Gen(R::Right, W::Left);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->object().parent(), backupBackgrounds);
    EXPECT_EQ(backgroundLines(),
              std::vector<std::string>{
                  "background: no parked Valley tile starts with road Right and water Left; took '" +
                  taken->object().name + "' instead"});
}

TEST_F(BackgroundGeneratorTest, WithNothingParkedTheChainGetsNoTileAndTheCallsReturn) {
    // One template that cannot follow itself: the second copy is taken anyway, then none is left.
    tiles(ThemeEnum::Valley, {{"Ramp", R::NoRoad, W::NoWater, R::Left, W::NoWater}});
    // Two copies exist. The first opens the chain and ends with road Left, the second starts with
    // NoRoad and is taken as a fallback with one log line, and the third draw finds nothing parked
    // and logs the other line. So count stops at 2.
    show();
    EXPECT_EQ(chain->count, 2);
    EXPECT_EQ(chain->object().childCount(), 2u);
    const std::vector<std::string> lines{
        "background: no parked Valley tile starts with road Left and water NoWater; took 'Ramp' instead",
        "background: no Valley tile is parked to follow road Left and water NoWater; the chain gets no tile"};
    EXPECT_EQ(backgroundLines(), lines);

    chain->Next();
    EXPECT_EQ(chain->count, 2) << "nothing parked, nothing added";
    EXPECT_EQ(backgroundLines().size(), 3u);
    // The oldest tile is parked even though this Next() added none, so the chain shrinks from two
    // tiles to one.
    steps(26);
    EXPECT_EQ(chain->object().childCount(), 1u) << "the oldest is parked half a second later";
}

// --- automation ---

TEST_F(BackgroundGeneratorTest, TheSnapshotShowsTheWorldTheChainAndTheParkedCount) {
    tiles(ThemeEnum::Valley, {plain("T0"), plain("T1", true), plain("T2")});
    show();
    const nlohmann::json section = automation.snapshot.build().at("background");
    EXPECT_EQ(section.at("world"), "Valley");
    EXPECT_EQ(section.at("count"), 3);
    EXPECT_EQ(section.at("parked"), 3);
    const auto chainTiles = chain->chainTiles();
    // Stops the test on a length mismatch, because the loop below reads both lists by the same
    // index.
    ASSERT_EQ(section.at("tiles").size(), chainTiles.size());
    for (std::size_t i = 0; i < chainTiles.size(); ++i) {
        const nlohmann::json& shown = section.at("tiles").at(i);
        const BackgroundPart& tile = *chainTiles[i];
        const glm::vec3 at = tile.object().localPosition;
        EXPECT_EQ(shown.at("name"), tile.object().name);
        EXPECT_EQ(shown.at("isRotated"), tile.isRotated);
        EXPECT_EQ(shown.at("RoadStart"), std::string(BackgroundPart::nameOf(tile.RoadStart)));
        EXPECT_EQ(shown.at("WaterEnd"), std::string(BackgroundPart::nameOf(tile.WaterEnd)));
        EXPECT_EQ(shown.at("localPosition"), nlohmann::json({at.x, at.y, at.z}));
    }
    scene->Destroy(chain->object());
    // The generator is gone only after a step has run, so the snapshot is taken after it.
    steps(1);
    EXPECT_FALSE(automation.snapshot.build().contains("background")) << "the section goes with the generator";
}

}  // namespace
