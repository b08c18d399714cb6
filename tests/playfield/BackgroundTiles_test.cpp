/*
 * Checks the background builder and the endless tile chain, both on the shipped assets and on
 * small XML texts put together here. The fixture builds the tile templates, hands them to a boot
 * object, starts a chain root and lets one frame pass; tests then extend the chain with Next and
 * measure tile matrices in the chain's space. The world tests run once per theme and compare
 * neighbouring tiles through shared geometry helpers. The file tests expect either three templates
 * per world or a ContentError that leaves the scene empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/BackgroundBuilder.h"
#include "content/ContentXml.h"
#include "persistence/Params.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/system/Resources.h"
#include "playfield/BackgroundGenerator.h"
#include "playfield/BackgroundPart.h"
#include "support/FreshStatics.h"

namespace {

using holdfast::BackgroundBuilder;
using holdfast::BackgroundGenerator;
using holdfast::BackgroundPart;
using holdfast::Params;
using holdfast::RoadStateEnum;
using holdfast::ThemeEnum;
using holdfast::WaterStateEnum;

// Slot n of the chain covers z from n * Slot to (n + 1) * Slot; the geometry checks below measure
// against these two edges.
constexpr float Slot = static_cast<float>(BackgroundGenerator::offsetZ);

// The shipped tile sets on a bare scene: the builder's templates, a boot object holding them as the
// real one collects them, and the chain root with its parking place.
class BackgroundTilesTest : public ::testing::Test {
protected:
    BackgroundTilesTest() : host(assetsOnly()) { host.services().models = &models; }
    // The sink captures this, so TearDown has to put the previous one back; otherwise a line
    // logged after the test would be written into a destroyed vector.
    void SetUp() override {
        previousSink = engine::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override { engine::Log::setSink(previousSink); }

    // Builds the tiles, then shows the world: its chain is built 0.1 s after the world change.
    BackgroundGenerator& showWorld(ThemeEnum world, std::uint64_t seed) {
        // Building comes first because the loadAll calls below look up, folder by folder, what it
        // has just registered.
        BackgroundBuilder::build(*scene, resources);
        auto& boot = scene->CreateTemplate("Params").AddComponent<Params>();
        for (const std::string_view name : holdfast::ThemeNames)
            boot.BackgroundParts[std::string(name)] =
                resources.loadAll<BackgroundPart>(BackgroundBuilder::Folder + std::string(name));
        Params::Instance = &boot;
        engine::SceneObject& parking = scene->CreateObject("BackupBackgrounds");
        auto& chain = scene->CreateObject("Background").AddComponent<BackgroundGenerator>();
        chain.BackupBackgrounds = &parking;
        // A fixed seed makes the drawn tiles repeatable, so a failure at some step comes back on
        // the next run. It is set before the world change so that the first tiles are drawn from
        // it too.
        chain.random = engine::Random(seed);
        scene->begin();
        chain.OnThemeChange(world);
        // One frame of 0.2 s outlasts the 0.1 s delay, so callers receive a chain that already
        // holds its first tiles.
        frames(1, 0.2f);
        return chain;
    }

    void frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) host.frame(seconds);
    }

    bool logged() const {
        // rfind with start position 0 can match only at the very beginning, which makes this a
        // prefix test: "background: x" counts, "no background: x" does not.
        return std::any_of(logLines.begin(), logLines.end(),
                           [](const std::string& line) { return line.rfind("background:", 0) == 0; });
    }

    // The shipped assets; no advertising, store or game services.
    static engine::HeadlessHost::Setup assetsOnly() {
        engine::HeadlessHost::Setup setup;
        setup.assets = HOLDFAST_ASSET_DIR;
        setup.advertising = false;
        setup.store = false;
        setup.gameServices = false;
        return setup;
    }

    gametest::FreshStatics statics;  // first: the statics are reset once the scene is gone
    engine::ModelRegistry models;    // outlives the scene that draws with it
    engine::HeadlessHost host;
    // This reference and the scene pointer are initialised from host, so they have to stay
    // declared after it.
    engine::Resources& resources = host.resources();
    engine::Scene* const scene = &host.scene();
    std::vector<std::string> logLines;
    engine::Log::Sink previousSink;
};

std::string worldName(ThemeEnum world) {
    return std::string(holdfast::toString(world));
}

TEST_F(BackgroundTilesTest, EveryWorldRegistersAtLeastSixTilesWhereTheBootObjectLooks) {
    const holdfast::BuiltBackground built = BackgroundBuilder::build(*scene, resources);
    for (int w = 0; w < holdfast::NumberOfThemes; ++w) {
        const std::string folder = BackgroundBuilder::Folder + worldName(static_cast<ThemeEnum>(w));
        const std::vector<BackgroundPart*> parts = resources.loadAll<BackgroundPart>(folder);
        EXPECT_GE(parts.size(), 6u) << folder;
        // Fatal, because the loop uses the same index on both lists and would read past the end of
        // the shorter one.
        ASSERT_EQ(parts.size(), built.templates.at(w).size()) << folder;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const engine::SceneObject& tile = parts[i]->object();
            // Addresses are compared, so the lookup must give the built template itself, in the
            // order of building, and not an equal copy.
            EXPECT_EQ(&tile, built.templates.at(w)[i]);
            EXPECT_TRUE(tile.isTemplate());
            const engine::SceneObject* props = tile.Find("Props");
            ASSERT_NE(props, nullptr) << tile.name << " has props";
            const std::string model = props->RequireComponent<engine::MeshRenderer>().model;
            // Has to stop the test on a missing model, since the next line dereferences what find
            // returns.
            ASSERT_TRUE(models.contains(model)) << model;
            EXPECT_GT(models.find(model)->triangleCount(), 0u);
        }
    }
}

// --- the shipped tile sets never leave the chain without a continuation ---

class ShippedWorldTest : public BackgroundTilesTest, public ::testing::WithParamInterface<ThemeEnum> {};

// The theme's name becomes the test's suffix, so a failure names its world. gtest needs these
// suffixes to be unique and free of spaces and punctuation.
std::string worldCaseName(const ::testing::TestParamInfo<ThemeEnum>& info) {
    return worldName(info.param);
}

// Draws far beyond a run's length, with extensions sometimes less than half a second apart so that
// the chain holds four tiles while the next is drawn.
TEST_P(ShippedWorldTest, TenThousandExtensionsNeverMissAMatchOrMakeATile) {
    BackgroundGenerator& chain = showWorld(GetParam(), 17 + static_cast<std::uint64_t>(GetParam()));
    ASSERT_EQ(chain.object().childCount(), 3u);
    // Counted once the chain is up. If a later extension made a new tile instead of reusing a
    // parked one, the total at the end would differ.
    const std::size_t objects = scene->objects().size();
    engine::Random pace(99);
    for (int step = 0; step < 10000; ++step) {
        chain.Next();
        const std::vector<BackgroundPart*> tiles = chain.chainTiles();
        // Starts at 1 because the first tile has no predecessor left in the chain to fit.
        for (std::size_t i = 1; i < tiles.size(); ++i)
            ASSERT_TRUE(tiles[i]->startsWith(tiles[i - 1]->RoadEnd, tiles[i - 1]->WaterEnd))
                << "step " << step << ": '" << tiles[i]->object().name << "' after '"
                << tiles[i - 1]->object().name << "'";
        // The pause changes from step to step in whole frames of 0.3 s. It is drawn from a
        // generator of its own, so the pacing does not disturb the chain's choice of tiles.
        frames(1 + pace.Next(3), 0.3f);
    }
    // The message is evaluated only on failure, and then at least one line was logged, so front()
    // is not reached on an empty list.
    EXPECT_FALSE(logged()) << logLines.front();
    EXPECT_EQ(scene->objects().size(), objects);
}

// Where a tile's strips (road or water) cross its entry and exit edges, in the chain's space.
struct EdgeCrossings {
    // Lists rather than single values, so that a missing or doubled crossing shows up in the size.
    std::vector<float> entry;
    std::vector<float> exit;
};

// Tests both ends of each matching plane against the two edges of the slot. An end that lies
// inside the slot matches neither and is dropped, so a road laid from several pieces still yields
// one x at the entry and one at the exit.
EdgeCrossings crossings(const engine::SceneObject& tile, const std::string& strip, float slotStart) {
    EdgeCrossings found;
    for (const engine::SceneObject* piece : tile.children()) {
        const auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        if (piece->name.rfind(strip, 0) != 0 || !renderer ||
            renderer->shape != engine::MeshRenderer::Shape::Plane)
            continue;
        const glm::mat4 inChain = tile.localMatrix() * piece->localMatrix();
        // A strip runs along its own z from -0.5 to 0.5, so these points are the middles of its
        // two ends. Checking where each lands, rather than assuming which comes first, keeps the
        // result right for a tile turned round, where the ends swap.
        for (const float end : {-0.5f, 0.5f}) {
            const glm::vec3 at = glm::vec3(inChain * glm::vec4(0.0f, 0.0f, end, 1.0f));
            if (std::abs(at.z - slotStart) < 1e-3f) found.entry.push_back(at.x);
            if (std::abs(at.z - (slotStart + Slot)) < 1e-3f) found.exit.push_back(at.x);
        }
    }
    return found;
}

bool sameAcross(std::vector<float> a, std::vector<float> b) {
    // The arguments are copies, so sorting leaves the callers' lists alone and makes order
    // irrelevant: {3.5, -8} matches {-8, 3.5}. The size test must come first because std::equal
    // gets no end for b. Two empty lists match.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](float x, float y) { return std::abs(x - y) < 1e-3f; });
}

// The ground, the strips and the props of every tile, rotated or not, land in its own slot, and the
// strips of neighbours meet where one ends and the next begins.
TEST_P(ShippedWorldTest, RoadsAndWaterRunOnAcrossEveryJoinOfTheChain) {
    BackgroundGenerator& chain = showWorld(GetParam(), 5);
    std::set<std::string> seen;
    for (int step = 0; step < 300; ++step) {
        const std::vector<BackgroundPart*> tiles = chain.chainTiles();
        // The count is one past the last slot in use. With a count of 10 and 4 tiles in the chain,
        // the tiles occupy slots 6 to 9.
        const int firstSlot = chain.count - static_cast<int>(tiles.size());
        std::optional<EdgeCrossings> roadBefore;
        std::optional<EdgeCrossings> waterBefore;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const engine::SceneObject& tile = tiles[i]->object();
            seen.insert(tile.name);
            const float slotStart = Slot * static_cast<float>(firstSlot + static_cast<int>(i));
            // glm matrices are stored by column: column 3 is the translation, column 0 the x axis.
            // The ground is centred, so its origin belongs in the middle of the slot, while the
            // origin of the props belongs on the entry edge.
            const glm::mat4 ground = tile.localMatrix() * tile.Find("Ground")->localMatrix();
            EXPECT_LT(glm::distance(glm::vec3(ground[3]), glm::vec3(0.0f, 0.0f, slotStart + Slot / 2.0f)),
                      1e-3f)
                << tile.name;
            const glm::mat4 props = tile.localMatrix() * tile.Find("Props")->localMatrix();
            EXPECT_LT(glm::distance(glm::vec3(props[3]), glm::vec3(0.0f, 0.0f, slotStart)), 1e-3f)
                << tile.name;
            // The x axis must still point along +x, so the props keep their direction even when
            // the tile that carries them is turned.
            EXPECT_LT(glm::distance(glm::vec3(props[0]), glm::vec3(1.0f, 0.0f, 0.0f)), 1e-4f) << tile.name;

            const EdgeCrossings road = crossings(tile, "Road", slotStart);
            const EdgeCrossings water = crossings(tile, "Water", slotStart);
            // The declared edge states and the drawn strips are checked against each other: a
            // state without road or water allows no crossing, any other needs exactly one.
            EXPECT_EQ(road.entry.size(), tiles[i]->RoadStart == RoadStateEnum::NoRoad ? 0u : 1u) << tile.name;
            EXPECT_EQ(road.exit.size(), tiles[i]->RoadEnd == RoadStateEnum::NoRoad ? 0u : 1u) << tile.name;
            EXPECT_EQ(water.entry.size(), tiles[i]->WaterStart == WaterStateEnum::NoWater ? 0u : 1u)
                << tile.name;
            EXPECT_EQ(water.exit.size(), tiles[i]->WaterEnd == WaterStateEnum::NoWater ? 0u : 1u)
                << tile.name;
            // Empty for the first tile, which has no neighbour before it to join.
            if (roadBefore) {
                EXPECT_TRUE(sameAcross(roadBefore->exit, road.entry)) << "road into " << tile.name;
            }
            if (waterBefore) {
                EXPECT_TRUE(sameAcross(waterBefore->exit, water.entry)) << "water into " << tile.name;
            }
            roadBefore = road;
            waterBefore = water;
        }
        chain.Next();
        frames(3, 0.3f);
    }
    EXPECT_GE(seen.size(), 6u) << "the chain shows the whole tile set";
}

// The strips of one run-on group ("LeadIn" or "LeadOut") of a tile, as (x, nearest z, farthest z) in
// the chain's space; none when the tile has no such group or it is hidden.
struct LeadStrip {
    std::string name;
    float x = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
};

std::vector<LeadStrip> shownLeads(const engine::SceneObject& tile, const char* group) {
    std::vector<LeadStrip> found;
    const engine::SceneObject* lead = tile.Find(group);
    // A hidden group gives the same result as an absent one, so the callers judge what is visible
    // and not how the tile keeps it.
    if (!lead || !lead->activeSelf()) return found;
    for (const engine::SceneObject* piece : lead->children()) {
        // Takes one matrix more than crossings does, because these strips sit a level deeper, in a
        // group below the tile.
        const glm::mat4 inChain = tile.localMatrix() * lead->localMatrix() * piece->localMatrix();
        const glm::vec3 a = glm::vec3(inChain * glm::vec4(0.0f, 0.0f, -0.5f, 1.0f));
        const glm::vec3 b = glm::vec3(inChain * glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
        // A turned tile swaps the nearer and the farther end, hence min and max. The x of one end
        // stands for the whole strip, which is taken to run straight along z.
        found.push_back({piece->name, a.x, std::min(a.z, b.z), std::max(a.z, b.z)});
    }
    return found;
}

// Roads and water never stop short at the chain's ends: the first tile runs each strip that crosses
// its entry edge on back toward the camera, the last each that crosses its exit edge on away from
// it, straight on from where it crosses (joining it from under the tile); no tile between shows a
// run-on over its neighbours.
TEST_P(ShippedWorldTest, RoadsAndWaterRunOnPastBothEndsOfTheChainOnly) {
    BackgroundGenerator& chain = showWorld(GetParam(), 7);
    for (int step = 0; step < 60; ++step) {
        const std::vector<BackgroundPart*> tiles = chain.chainTiles();
        // Three tiles give a first, a last and at least one between, so the checks for the ends
        // and for the middle all have something to test at each step.
        ASSERT_GE(tiles.size(), 3u);
        const int firstSlot = chain.count - static_cast<int>(tiles.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const engine::SceneObject& tile = tiles[i]->object();
            const float slotStart = Slot * static_cast<float>(firstSlot + static_cast<int>(i));
            const std::vector<LeadStrip> in = shownLeads(tile, BackgroundPart::LeadInName);
            const std::vector<LeadStrip> out = shownLeads(tile, BackgroundPart::LeadOutName);
            const EdgeCrossings road = crossings(tile, "Road", slotStart);
            const EdgeCrossings water = crossings(tile, "Water", slotStart);
            if (i > 0) {
                EXPECT_TRUE(in.empty()) << tile.name << " in the middle of the chain";
            }
            if (i + 1 < tiles.size()) {
                EXPECT_TRUE(out.empty()) << tile.name << " in the middle of the chain";
            }
            if (i == 0) {
                // One run-on per crossing: a tile with road and water at its entry shows two, a
                // tile with neither shows none.
                EXPECT_EQ(in.size(), road.entry.size() + water.entry.size()) << tile.name;
                for (const LeadStrip& lead : in) {
                    const EdgeCrossings& own = lead.name == "Road" ? road : water;
                    EXPECT_TRUE(sameAcross(own.entry, {lead.x})) << tile.name << " " << lead.name;
                    // Together these two bounds make the strip touch the entry edge and reach back
                    // at least one whole slot. For a first tile in slot 2 it must span from Slot
                    // or less to 2 * Slot or more.
                    EXPECT_GE(lead.to, slotStart) << tile.name << " " << lead.name;
                    EXPECT_LE(lead.from, slotStart - Slot) << tile.name << " " << lead.name;
                }
            }
            if (i + 1 == tiles.size()) {
                EXPECT_EQ(out.size(), road.exit.size() + water.exit.size()) << tile.name;
                for (const LeadStrip& lead : out) {
                    const EdgeCrossings& own = lead.name == "Road" ? road : water;
                    EXPECT_TRUE(sameAcross(own.exit, {lead.x})) << tile.name << " " << lead.name;
                    EXPECT_LE(lead.from, slotStart + Slot) << tile.name << " " << lead.name;
                    // The exit edge lies at slotStart + Slot, so the strip has to cover at least
                    // three further slots ahead, against one behind the first tile.
                    EXPECT_GE(lead.to, slotStart + 4.0f * Slot) << tile.name << " " << lead.name;
                }
            }
        }
        chain.Next();
        // Pauses of 0.3, 0.6 and 0.9 s in turn, so the ends are looked at with different timing
        // between extensions.
        frames(1 + step % 3, 0.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, ShippedWorldTest,
                         ::testing::Values(ThemeEnum::Valley, ThemeEnum::Desert, ThemeEnum::Castle,
                                           ThemeEnum::Forest, ThemeEnum::Ice),
                         worldCaseName);

// --- a damaged or unworkable file is refused, naming what is wrong, and nothing is built ---

std::string fileWith(const std::vector<std::string>& worlds, int valleyTiles = 3) {
    // Writes a small file that should be accepted as it stands. The rock at x 6 with radius 0.5
    // clears the Left road, centred on 3.5 and 1 wide, as well as the water at 8, which is 2 wide
    // and begins at 7.
    std::string text = R"(<background>
  <tileShape width="24" roadWidth="1" waterWidth="2" bend="2 6" roadHeight="0.03" waterHeight="0.02"
             trackClear="1" pondSize="4">
    <road Left="3.5" Middle="0" Right="-3.5"/>
    <water Left="8" Right="-8"/>
  </tileShape>
)";
    for (const std::string& world : worlds) {
        text += "  <world name=\"" + world + R"(" ground="#55AA55" road="#AA8855" water="#3355CC">
    <prop name="rock" radius="0.5"><piece shape="Box" position="0 0.2 0" scale="0.5 0.4 0.5" color="#888888"/></prop>
)";
        // Only Valley takes its count from the caller. All tiles enter and leave with road Left
        // and water Right, so three of them give every exit exactly the three continuations that a
        // file needs.
        const int tiles = world == "Valley" ? valleyTiles : 3;
        for (int i = 0; i < tiles; ++i)
            text +=
                "    <tile name=\"T" + std::to_string(i) +
                R"(" RoadStart="Left" WaterStart="Right" RoadEnd="Left" WaterEnd="Right"><place prop="rock" at="6 4"/></tile>
)";
        text += "  </world>\n";
    }
    return text + "</background>\n";
}

// Must stay above Good, which is built from it during static initialisation; within one source
// file that runs in order of definition.
const std::vector<std::string> AllWorlds{"Valley", "Desert", "Castle", "Forest", "Ice"};

std::string changed(std::string text, const std::string& from, const std::string& to) {
    // Replaces the first match only, which for text repeated in every world is the one in Valley.
    // A missing match throws, so a case cannot quietly run on an unchanged file after the template
    // text is edited.
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("no '" + from + "' in the test file");
    return text.replace(at, from.size(), to);
}

struct FileCase {
    const char* name;
    std::optional<std::string> text;  // none: the asset folder has no such file
    const char* fault;                // empty: the file is good
    // gtest reports a parameter through PrintTo; printing just the name keeps the whole XML text
    // out of the output.
    friend void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }
};

class BackgroundFileTest : public BackgroundTilesTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(BackgroundFileTest, IsBuiltOrRefusedWithItsFault) {
    const FileCase& c = GetParam();
    // The root is a folder meant not to exist, so the builder can find only the text added on the
    // next line, or nothing at all for a case without text.
    engine::Resources assets(std::filesystem::path(HOLDFAST_SOURCE_DIR) / "no-such-assets");
    if (c.text) assets.addText(BackgroundBuilder::Asset, *c.text);
    if (std::string_view(c.fault).empty()) {
        const holdfast::BuiltBackground built = BackgroundBuilder::build(*scene, assets);
        for (const auto& templates : built.templates) EXPECT_EQ(templates.size(), 3u);
        return;
    }
    try {
        BackgroundBuilder::build(*scene, assets);
        ADD_FAILURE() << "the file was taken";
    } catch (const holdfast::ContentError& error) {
        const std::string what = error.what();
        // The fault may stand anywhere in the message, but the message has to open with the
        // asset's path, so that whoever reads it knows which file to mend.
        EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        EXPECT_EQ(what.rfind("content/background.xml", 0), 0u) << what;
    }
    EXPECT_TRUE(scene->objects().empty()) << "nothing is built from a refused file";
    // Valley comes first in the text, so this also shows that a fault in a later world leaves no
    // tiles of an earlier one registered.
    EXPECT_TRUE(assets.loadAll<BackgroundPart>("Background/Valley").empty());
}

const std::string Good = fileWith(AllWorlds);

// A world that names its shadow colour gets it, one that does not a shade of its ground, a prop that
// casts none has none; a cone piece is built point up.
TEST_F(BackgroundTilesTest, EveryPropStandsOnItsShadowAndAConeStandsPointUp) {
    // Both edits made through changed land in Valley, the first world: it alone gets a shadow
    // colour of its own and a cone on top of the box.
    std::string text = changed(Good, "ground=\"#55AA55\"", "ground=\"#55AA55\" shadow=\"#203040\"");
    text = changed(text, "<piece shape=\"Box\"",
                   "<piece shape=\"Cone\" position=\"0 1 0\" scale=\"0.4 1 0.4\" color=\"#00FF00\"/>"
                   "<piece shape=\"Box\"");
    // The search for the radius starts at Castle, since changed would alter Valley's. The 12 is
    // the length of radius="0.5", the text being replaced.
    const std::size_t castle = text.find("name=\"Castle\"");
    text.replace(text.find("radius=\"0.5\"", castle), 12, "radius=\"0.5\" shadow=\"false\"");
    engine::Resources assets(std::filesystem::path(HOLDFAST_SOURCE_DIR) / "no-such-assets");
    assets.addText(BackgroundBuilder::Asset, text);
    const holdfast::BuiltBackground built = BackgroundBuilder::build(*scene, assets);
    const glm::vec2 rockAt(6.0f, 4.0f);
    constexpr float RockRadius = 0.5f;
    // Expected shadow colours. Desert and Castle name none, so three quarters of the ground is
    // looked for: #55AA55 is (0.333, 0.667, 0.333), which gives (0.25, 0.5, 0.25). In Castle that
    // colour must not turn up.
    const struct {
        ThemeEnum world;
        glm::vec3 shadow;
        bool hasShadow, hasCone;
    } cases[] = {{ThemeEnum::Valley, glm::vec3(0x20, 0x30, 0x40) / 255.0f, true, true},
                 {ThemeEnum::Desert, glm::vec3(0x55, 0xAA, 0x55) / 255.0f * 0.75f, true, false},
                 {ThemeEnum::Castle, glm::vec3(0x55, 0xAA, 0x55) / 255.0f * 0.75f, false, false}};
    for (const auto& c : cases) {
        const engine::SceneObject& tile = *built.templates.at(static_cast<std::size_t>(c.world)).front();
        const std::string model = tile.Find("Props")->RequireComponent<engine::MeshRenderer>().model;
        const auto mesh = models.find(model);
        ASSERT_NE(mesh, nullptr) << model;
        // Start values that any matching vertex replaces. If no shadow vertex is found, reach
        // stays 0, which is what Castle expects and what fails the other two worlds.
        float reach = 0.0f, lowest = 1e9f, highest = -1e9f, coneTop = -1e9f;
        glm::vec2 conePoint(0.0f);
        for (const engine::Mesh::Vertex& vertex : mesh->vertices) {
            // The merged mesh has no part names, so the colour tells what a vertex belongs to. The
            // tolerance of 0.002 is about half of one 8-bit colour step, 1/255 or 0.0039.
            if (glm::distance(glm::vec3(vertex.color), c.shadow) < 2e-3f) {
                reach =
                    std::max(reach, glm::distance(glm::vec2(vertex.position.x, vertex.position.z), rockAt));
                lowest = std::min(lowest, vertex.position.y);
                highest = std::max(highest, vertex.position.y);
            }
            // Keeps the highest green vertex and its place. On a cone standing upside down that
            // would be a point on the rim, away from the middle of the rock.
            if (glm::distance(glm::vec3(vertex.color), glm::vec3(0.0f, 1.0f, 0.0f)) < 2e-3f &&
                vertex.position.y > coneTop) {
                coneTop = vertex.position.y;
                conePoint = glm::vec2(vertex.position.x, vertex.position.z);
            }
        }
        if (!c.hasShadow) {
            EXPECT_EQ(reach, 0.0f) << model << ": a prop that casts none";
            continue;
        }
        // With a radius of 0.5 the shadow must end between 0.5 and 1 from the rock's centre. Its
        // height must stay below 0.012, under the water at 0.02 and the road at 0.03.
        EXPECT_GT(reach, RockRadius) << model << ": the shadow shows round the prop";
        EXPECT_LT(reach, 2.0f * RockRadius) << model;
        EXPECT_GT(lowest, 0.0f) << model << ": above the ground";
        EXPECT_LT(highest, 0.012f) << model << ": flat, under a road";
        if (c.hasCone) {
            // The cone is centred at y 1 with height 1, so its point belongs at 1 + 0.5.
            EXPECT_NEAR(coneTop, 1.5f, 1e-4f) << model << ": its point at the top";
            EXPECT_LT(glm::distance(conePoint, rockAt), 1e-4f) << model << ": over its middle";
        }
    }
}

// Numbers in the placement cases follow from fileWith. At z 0.3 a radius of 0.5 reaches to -0.2,
// past the entry edge at 0; x 0.8 lies within the track clearance of 1; x 3.5 and -8 are the
// centres of the Left road and the Right water. Giving T2 a Middle start leaves only T0 and T1 to
// follow a Left and Right exit, one short of three, and 33 tiles are one over the limit.
INSTANTIATE_TEST_SUITE_P(
    Files, BackgroundFileTest,
    ::testing::Values(
        FileCase{"Good", Good, ""}, FileCase{"Missing", std::nullopt, "missing from the asset folder"},
        FileCase{"Malformed", changed(Good, "</background>", ""), "malformed XML"},
        FileCase{"UnknownWorld", changed(Good, "name=\"Ice\"", "name=\"Moon\""), "no world is named 'Moon'"},
        FileCase{"SecondWorld", changed(Good, "name=\"Ice\"", "name=\"Valley\""),
                 "a second <world> named 'Valley'"},
        FileCase{"MissingWorld", fileWith({"Valley", "Desert", "Castle", "Forest"}),
                 "every one of the 5 worlds"},
        FileCase{"UnknownEdge", changed(Good, "RoadStart=\"Left\"", "RoadStart=\"Up\""),
                 "must be NoRoad, Left, Middle or Right, not 'Up'"},
        FileCase{"UnknownAttribute", changed(Good, "name=\"T0\"", "name=\"T0\" colour=\"red\""),
                 "unknown attribute 'colour'"},
        FileCase{"NotANumber", changed(Good, "width=\"24\"", "width=\"wide\""), "not a finite number"},
        FileCase{"BendBackwards", changed(Good, "bend=\"2 6\"", "bend=\"6 2\""), "0 < from < to"},
        FileCase{"UnknownShape", changed(Good, "shape=\"Box\"", "shape=\"Pyramid\""),
                 "attribute 'shape' must be"},
        FileCase{"UnknownProp", changed(Good, "prop=\"rock\"", "prop=\"ghost\""), "no prop named 'ghost'"},
        FileCase{"PropOffTheTile", changed(Good, "at=\"6 4\"", "at=\"30 4\""), "must lie on the tile"},
        FileCase{"PropOverAnEdge", changed(Good, "at=\"6 4\"", "at=\"6 0.3\""),
                 "reaches over the tile's entry"},
        FileCase{"PropInTheTrackBand", changed(Good, "at=\"6 4\"", "at=\"0.8 4\""), "stands in the band"},
        FileCase{"PropOnTheRoad", changed(Good, "at=\"6 4\"", "at=\"3.5 4\""), "stands on the road"},
        FileCase{"PropInTheWater", changed(Good, "at=\"6 4\"", "at=\"-8 4\""), "stands in the water"},
        FileCase{"PropInAPond", changed(Good, "<place", "<pond at=\"6 4\" size=\"2\"/><place"),
                 "stands in a pond"},
        FileCase{"TwoTilesContinueAnExit",
                 changed(Good, "name=\"T2\" RoadStart=\"Left\"", "name=\"T2\" RoadStart=\"Middle\""),
                 "ends with road Left and water Right, but 2 tile(s) start so; at least 3"},
        FileCase{"TooManyTiles", fileWith(AllWorlds, 33), "more than 32 tiles"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
