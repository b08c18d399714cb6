/*
 * Builds the background tile templates of every world from one XML asset. BackgroundReader turns
 * the text into checked plain data, and TileAssembler then makes a scene template of each tile,
 * with its ground, strips, ponds, run-ons and one merged model for its props. The tile shape is
 * read before the worlds, and a world's props before its tiles, because each later step measures
 * or looks up what the earlier one stored. Code after a failed check relies on the fail call not
 * returning. The assembler refers to the reader's shape, so the reader must outlive it.
 */
#include "content/BackgroundBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "content/ContentXml.h"
#include "content/GameModels.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRegistry.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/system/Resources.h"
#include "playfield/BackgroundGenerator.h"
#include "playfield/BackgroundPart.h"

namespace holdfast {

namespace {

using Shape = engine::MeshRenderer::Shape;
using ModelPart = engine::ModelRegistry::Part;

// These caps bound what one content file can ask for; a file that exceeds one is rejected with a
// message, not cut short.
constexpr std::size_t MaxPropsPerWorld = 16;
constexpr std::size_t MaxPiecesPerProp = 12;
constexpr std::size_t MaxTilesPerWorld = 32;
constexpr std::size_t MaxThingsPerTile = 24;
constexpr std::size_t MaxBackgroundNameLength = 40;
// Taken from the generator's spacing, so that a tile fills exactly one slot of the chain.
constexpr float TileLength = static_cast<float>(BackgroundGenerator::offsetZ);
constexpr float DiscThickness = 0.004f;  // thin, so a pond or turn under a crossing road stays below it
// A prop's shadow lies between the water and the road: over a strip's edge it reaches, under a road.
constexpr float ShadowHeight = 0.008f;
constexpr float ShadowThickness = 0.002f;
constexpr float ShadowShade = 0.75f;  // of the ground's colour, where a world names no shadow colour
const glm::vec3 Up{0.0f, 1.0f, 0.0f};
constexpr float MaxLead = 64.0f;  // tile units: eight tiles, far beyond any view

// The shape every tile shares: its size, where each edge value crosses an edge, the strips' widths.
struct TileShape {
    float width = 24.0f;
    float roadWidth = 1.0f;
    float waterWidth = 2.0f;
    float bendFrom = 2.0f;  // a strip that changes side runs straight up to here ...
    float bendTo = 6.0f;    // ... and straight again from here
    float roadHeight = 0.03f;
    float waterHeight = 0.02f;
    float trackClear = 0.0f;        // no prop comes nearer the chain's middle line than this
    float pondSize = 4.0f;          // where water starts or stops inside a tile
    // This default is also the fallback when the file leaves the attribute out.
    float shadowReach = 1.2f;       // a prop's shadow, as a share of its footprint's width
    float leadIn = 0.0f;            // how far strips run on before the chain's first tile ...
    float leadOut = 0.0f;           // ... and after its last, out of view in every window shape
    float leadHeight = 0.0f;        // where they lie, under the strips' own heights
    std::array<float, 4> roadX{};   // by RoadStateEnum; NoRoad unused
    std::array<float, 3> waterX{};  // by WaterStateEnum; NoWater unused
};

// A centre line across the tile; it stops in a disc where the road or water begins or ends inside.
struct Strip {
    // Two points for a straight or one-edged strip, four for one that changes side. Neighbouring
    // points must differ, because distanceToSegment divides by the squared length between them.
    std::vector<glm::vec2> points;  // (x, z) in the tile's placed space
    float width = 0.0f;
    // Set only for a strip that meets a single edge.
    std::optional<glm::vec2> deadEnd;
    float deadEndSize = 0.0f;
};

struct Disc {
    glm::vec2 at{0.0f};
    float size = 0.0f;  // diameter
};

// A prop's piece: a primitive, or a cone (the game's own shape, pointed at the top, unit size).
struct PropPiece {
    ModelPart part;
    // When set, the part's shape is merely a placeholder, so drawing code must test this flag
    // first.
    bool isCone = false;
};

struct PropKind {
    std::string name;
    float radius = 0.5f;      // footprint on the ground, at scale 1
    bool castsShadow = true;  // not a bump of the ground itself (a dune, a drift)
    std::vector<PropPiece> pieces;
};

struct Placement {
    // Points into the kinds of the same world. Moving a WorldData moves the owning pointers but
    // not the PropKind objects, so this stays valid as the list of worlds grows.
    const PropKind* kind = nullptr;
    glm::vec2 at{0.0f};
    float yaw = 0.0f;  // degrees
    float scale = 1.0f;
};

struct TileData {
    std::string name;
    // Strips, ponds and props of a rotated tile are still given in slot coordinates; only the
    // assembler turns them.
    bool isRotated = false;
    RoadStateEnum RoadStart = RoadStateEnum::NoRoad;
    WaterStateEnum WaterStart = WaterStateEnum::NoWater;
    RoadStateEnum RoadEnd = RoadStateEnum::NoRoad;
    WaterStateEnum WaterEnd = WaterStateEnum::NoWater;
    std::optional<Strip> road;
    std::optional<Strip> water;
    std::vector<Disc> ponds;
    std::vector<Placement> props;
};

struct WorldData {
    ThemeEnum theme = ThemeEnum::Valley;
    glm::vec4 ground{1.0f};
    glm::vec4 road{1.0f};
    glm::vec4 water{1.0f};
    glm::vec4 shadow{0.0f, 0.0f, 0.0f, 1.0f};      // the blob under every prop
    std::vector<std::unique_ptr<PropKind>> kinds;  // stable addresses for the placements
    std::vector<TileData> tiles;
};

// A piece of a tile in the tile's placed space.
struct Placed {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// ---- reading ----

class BackgroundReader {
public:
    explicit BackgroundReader(const ContentXml& xml) : xml_(xml) {}

    std::vector<WorldData> read() {
        const pugi::xml_node root = xml_.root();
        xml_.allowOnly(root, {});
        xml_.children(root, {"tileShape", "world"}, 1 + NumberOfThemes);
        // Must come before the worlds: lane positions, pond limits and prop clearances are all
        // computed from shape_.
        shape_ = readShape(xml_.child(root, "tileShape"));
        std::vector<WorldData> worlds;
        for (const pugi::xml_node node : root.children("world")) worlds.push_back(readWorld(node, worlds));
        // readWorld has already refused unknown and repeated names, so a matching count proves
        // that each theme is present exactly once.
        if (worlds.size() != static_cast<std::size_t>(NumberOfThemes))
            xml_.fail(root, "every one of the " + std::to_string(NumberOfThemes) +
                                " worlds needs a <world> element (found " + std::to_string(worlds.size()) +
                                ")");
        return worlds;
    }

    const TileShape& shape() const { return shape_; }

private:
    std::string plainName(const pugi::xml_node& node, const char* attribute) const {
        std::string name = xml_.text(node, attribute);
        // The unsigned char parameter matters: passing a negative char, such as a byte of a UTF-8
        // letter, to isalnum is undefined behaviour.
        const bool plain = std::all_of(name.begin(), name.end(),
                                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
        if (!plain || name.size() > MaxBackgroundNameLength)
            xml_.fail(node, "attribute " + inQuotes(attribute) + " must be up to " +
                                std::to_string(MaxBackgroundNameLength) +
                                " letters, digits or underscores: " + inQuotes(name));
        return name;
    }

    TileShape readShape(const pugi::xml_node& node) const {
        xml_.allowOnly(node, {"width", "roadWidth", "waterWidth", "bend", "roadHeight", "waterHeight",
                              "trackClear", "pondSize", "shadowReach", "leadIn", "leadOut", "leadHeight"});
        xml_.children(node, {"road", "water"}, 2);
        TileShape shape;
        shape.width = xml_.number(node, "width", 2.0f, 200.0f);
        // Lane positions are limited to half the width on either side of the middle, which keeps a
        // strip's centre line on the tile; its edge may still reach beyond the side.
        const float half = shape.width / 2.0f;
        shape.roadWidth = xml_.number(node, "roadWidth", 0.05f, half);
        shape.waterWidth = xml_.number(node, "waterWidth", 0.05f, half);
        const glm::vec2 bend = xml_.vec2(node, "bend");
        // The strict order leaves every segment of a bent strip with a length above zero: a bend
        // starting at 0, for instance, would put two points in the same place. As the negation of
        // the wanted condition, the test also rejects NaN.
        if (!(bend.x > 0.0f && bend.x < bend.y && bend.y < TileLength))
            xml_.fail(node, "attribute 'bend' must be two distances along the tile with 0 < from < to < " +
                                std::to_string(static_cast<int>(TileLength)));
        shape.bendFrom = bend.x;
        shape.bendTo = bend.y;
        shape.roadHeight = xml_.number(node, "roadHeight", 0.0f, 1.0f);
        shape.waterHeight = xml_.number(node, "waterHeight", 0.0f, 1.0f);
        shape.trackClear = xml_.number(node, "trackClear", 0.0f, half);
        shape.pondSize = xml_.number(node, "pondSize", 0.05f, shape.width);
        shape.shadowReach = xml_.numberOr(node, "shadowReach", shape.shadowReach, 0.0f, 3.0f);
        shape.leadIn = xml_.numberOr(node, "leadIn", 0.0f, 0.0f, MaxLead);
        shape.leadOut = xml_.numberOr(node, "leadOut", 0.0f, 0.0f, MaxLead);
        shape.leadHeight = xml_.numberOr(node, "leadHeight", 0.0f, -1.0f, 1.0f);
        const pugi::xml_node road = xml_.child(node, "road");
        xml_.allowOnly(road, {"Left", "Middle", "Right"});
        // The attribute names come from BackgroundPart::nameOf, so the allowed names listed above
        // must match what it returns. The temporary string lives until the end of the full
        // expression, which keeps its c_str() valid during the call.
        for (const RoadStateEnum lane : {RoadStateEnum::Left, RoadStateEnum::Middle, RoadStateEnum::Right})
            shape.roadX[static_cast<std::size_t>(lane)] =
                xml_.number(road, std::string(BackgroundPart::nameOf(lane)).c_str(), -half, half);
        const pugi::xml_node water = xml_.child(node, "water");
        xml_.allowOnly(water, {"Left", "Right"});
        for (const WaterStateEnum side : {WaterStateEnum::Left, WaterStateEnum::Right})
            shape.waterX[static_cast<std::size_t>(side)] =
                xml_.number(water, std::string(BackgroundPart::nameOf(side)).c_str(), -half, half);
        return shape;
    }

    WorldData readWorld(const pugi::xml_node& node, const std::vector<WorldData>& earlier) const {
        xml_.allowOnly(node, {"name", "ground", "road", "water", "shadow"});
        WorldData world;
        const std::string name = xml_.text(node, "name");
        const auto known = std::find(ThemeNames.begin(), ThemeNames.end(), name);
        if (known == ThemeNames.end()) xml_.fail(node, "no world is named " + inQuotes(name));
        // The position in ThemeNames becomes the enum value, so that list must keep the order of
        // ThemeEnum.
        world.theme = static_cast<ThemeEnum>(known - ThemeNames.begin());
        for (const WorldData& other : earlier)
            if (other.theme == world.theme) xml_.fail(node, "a second <world> named " + inQuotes(name));
        world.ground = xml_.color(node, "ground");
        world.road = xml_.color(node, "road");
        world.water = xml_.color(node, "water");
        // Without a shadow attribute the ground colour is darkened and made opaque: a ground of
        // (0.4, 0.8, 0.4) gives a shadow of (0.3, 0.6, 0.3).
        world.shadow = xml_.colorOr(node, "shadow", glm::vec4(glm::vec3(world.ground) * ShadowShade, 1.0f));
        // The limit given here covers props and tiles together, 48 elements, so each loop also
        // checks its own: 20 props and 5 tiles pass this line but fail at the seventeenth prop.
        xml_.children(node, {"prop", "tile"}, MaxPropsPerWorld + MaxTilesPerWorld);
        // All props are read before the first tile, whatever their order in the file, so a tile
        // may place a prop that is written after it.
        for (const pugi::xml_node prop : node.children("prop")) {
            if (world.kinds.size() == MaxPropsPerWorld)
                xml_.fail(prop, "more than " + std::to_string(MaxPropsPerWorld) + " props in one world");
            world.kinds.push_back(std::make_unique<PropKind>(readProp(prop, world)));
        }
        for (const pugi::xml_node tile : node.children("tile")) {
            if (world.tiles.size() == MaxTilesPerWorld)
                xml_.fail(tile, "more than " + std::to_string(MaxTilesPerWorld) + " tiles in one world");
            world.tiles.push_back(readTile(tile, world));
        }
        // Has to wait for the full list, since a tile may be continued by one that comes later in
        // the file.
        checkContinuity(node, world);
        return world;
    }

    PropKind readProp(const pugi::xml_node& node, const WorldData& world) const {
        xml_.allowOnly(node, {"name", "radius", "shadow"});
        PropKind kind;
        kind.name = plainName(node, "name");
        for (const auto& other : world.kinds)
            if (other->name == kind.name) xml_.fail(node, "a second prop named " + inQuotes(kind.name));
        kind.radius = xml_.number(node, "radius", 0.05f, 4.0f);
        kind.castsShadow = xml_.flagOr(node, "shadow", true);
        for (const pugi::xml_node piece : xml_.children(node, {"piece"}, MaxPiecesPerProp))
            kind.pieces.push_back(readPiece(piece));
        if (kind.pieces.empty()) xml_.fail(node, "a prop needs at least one <piece>");
        return kind;
    }

    PropPiece readPiece(const pugi::xml_node& node) const {
        xml_.allowOnly(node, {"shape", "position", "rotation", "scale", "color", "cornerRadius"});
        static const std::map<std::string, Shape, std::less<>> shapes{{"Box", Shape::Box},
                                                                      {"RoundedBox", Shape::RoundedBox},
                                                                      {"Cylinder", Shape::Cylinder},
                                                                      {"Plane", Shape::Plane},
                                                                      {"Sphere", Shape::Sphere}};
        const std::string shapeName = xml_.text(node, "shape");
        const auto shape = shapes.find(shapeName);
        const bool isCone = shapeName == "Cone";
        if (shape == shapes.end() && !isCone)
            xml_.fail(node,
                      "attribute 'shape' must be Box, RoundedBox, Cylinder, Plane, Sphere or Cone, not " +
                          inQuotes(shapeName));
        PropPiece piece;
        piece.isCone = isCone;
        ModelPart& part = piece.part;
        // A cone has no entry in the shape map, so shape->second must not be read for it.
        part.shape = isCone ? Shape::Cylinder : shape->second;
        part.position = bounded(node, xml_.vec3(node, "position"), 10.0f, "position");
        // The file gives degrees. GLM builds the quaternion from the three angles so that the turn
        // about x is applied first, then y, then z, all about fixed axes.
        part.rotation = glm::quat(
            glm::radians(bounded(node, xml_.vec3Or(node, "rotation", glm::vec3(0.0f)), 360.0f, "rotation")));
        part.scale = xml_.vec3(node, "scale");
        // The lower bound keeps each axis above zero: a zero would flatten the piece, and a
        // negative value would mirror it.
        if (glm::any(glm::lessThan(part.scale, glm::vec3(0.01f))) ||
            glm::any(glm::greaterThan(part.scale, glm::vec3(20.0f))))
            xml_.fail(node, "attribute 'scale' must lie within 0.01 .. 20 on every axis");
        part.color = xml_.color(node, "color");
        part.cornerRadius = xml_.numberOr(node, "cornerRadius", 0.1f, 0.0f, 0.5f);
        return piece;
    }

    // Checks the same limit on both sides of zero and hands the value back, so it can wrap a read
    // in place. The message prints the limit as an int, so pass whole numbers.
    glm::vec3 bounded(const pugi::xml_node& node, glm::vec3 value, float limit, const char* name) const {
        if (glm::any(glm::greaterThan(glm::abs(value), glm::vec3(limit))))
            xml_.fail(node, "attribute " + inQuotes(name) + " must lie within -" +
                                std::to_string(int(limit)) + " .. " + std::to_string(int(limit)) +
                                " on every axis");
        return value;
    }

    TileData readTile(const pugi::xml_node& node, const WorldData& world) const {
        xml_.allowOnly(node, {"name", "isRotated", "RoadStart", "WaterStart", "RoadEnd", "WaterEnd"});
        TileData tile;
        tile.name = plainName(node, "name");
        // The tile's name becomes part of its template name and of its props' model name, so two
        // tiles of one world must not share it.
        for (const TileData& other : world.tiles)
            if (other.name == tile.name) xml_.fail(node, "a second tile named " + inQuotes(tile.name));
        tile.isRotated = xml_.flagOr(node, "isRotated", false);
        tile.RoadStart = road(node, "RoadStart");
        tile.WaterStart = water(node, "WaterStart");
        tile.RoadEnd = road(node, "RoadEnd");
        tile.WaterEnd = water(node, "WaterEnd");
        // A road that stops inside the tile ends in a disc twice its width, while water ends in
        // one of pondSize.
        tile.road = stripBetween(laneX(tile.RoadStart), laneX(tile.RoadEnd), shape_.roadWidth,
                                 2.0f * shape_.roadWidth);
        tile.water =
            stripBetween(sideX(tile.WaterStart), sideX(tile.WaterEnd), shape_.waterWidth, shape_.pondSize);
        // Ponds are collected in a pass of their own, before any prop, so that a prop is checked
        // against all of them, including those written after it. The strips are already set for
        // the same reason.
        for (const pugi::xml_node thing : xml_.children(node, {"place", "pond"}, MaxThingsPerTile)) {
            if (std::string_view(thing.name()) == "pond") tile.ponds.push_back(readPond(thing));
        }
        for (const pugi::xml_node place : node.children("place"))
            tile.props.push_back(readPlacement(place, world, tile));
        return tile;
    }

    // A missing attribute means no road at this edge, but an unknown name is an error, so a
    // misspelt lane cannot quietly remove the road.
    RoadStateEnum road(const pugi::xml_node& node, const char* name) const {
        const std::optional<std::string> raw = xml_.optionalText(node, name);
        if (!raw) return RoadStateEnum::NoRoad;
        const std::optional<RoadStateEnum> value = BackgroundPart::roadNamed(*raw);
        if (!value)
            xml_.fail(node, "attribute " + inQuotes(name) + " must be NoRoad, Left, Middle or Right, not " +
                                inQuotes(*raw));
        return *value;
    }

    WaterStateEnum water(const pugi::xml_node& node, const char* name) const {
        const std::optional<std::string> raw = xml_.optionalText(node, name);
        if (!raw) return WaterStateEnum::NoWater;
        const std::optional<WaterStateEnum> value = BackgroundPart::waterNamed(*raw);
        if (!value)
            xml_.fail(node, "attribute " + inQuotes(name) + " must be NoWater, Left or Right, not " +
                                inQuotes(*raw));
        return *value;
    }

    // An empty result stands for "does not cross this edge", which keeps the unused NoRoad slot of
    // the table from being taken for a position at x = 0.
    std::optional<float> laneX(RoadStateEnum lane) const {
        if (lane == RoadStateEnum::NoRoad) return std::nullopt;
        return shape_.roadX[static_cast<std::size_t>(lane)];
    }

    std::optional<float> sideX(WaterStateEnum side) const {
        if (side == WaterStateEnum::NoWater) return std::nullopt;
        return shape_.waterX[static_cast<std::size_t>(side)];
    }

    // Straight where both edges meet it at the same place; otherwise straight, across, straight.
    // A strip that meets one edge only runs from that edge to the middle of the tile.
    std::optional<Strip> stripBetween(std::optional<float> entry, std::optional<float> exit, float width,
                                      float deadEndSize) const {
        if (!entry && !exit) return std::nullopt;
        Strip strip;
        strip.width = width;
        const float middle = TileLength / 2.0f;
        // With a tile 8 long and a bend from 2 to 6, entry -3 and exit 3 give (-3, 0), (-3, 2),
        // (3, 6), (3, 8). With entry -3 alone the strip is (-3, 0), (-3, 4), and its disc lies at
        // (-3, 4).
        if (entry && exit) {
            strip.points.push_back({*entry, 0.0f});
            // Exact comparison works here because the same lane at both edges reads the same table
            // entry. Two lanes set to the same x also give a straight strip.
            if (*entry != *exit) {
                strip.points.push_back({*entry, shape_.bendFrom});
                strip.points.push_back({*exit, shape_.bendTo});
            }
            strip.points.push_back({*exit, TileLength});
        } else if (entry) {
            strip.points = {{*entry, 0.0f}, {*entry, middle}};
            strip.deadEnd = glm::vec2(*entry, middle);
        } else {
            strip.points = {{*exit, middle}, {*exit, TileLength}};
            strip.deadEnd = glm::vec2(*exit, middle);
        }
        strip.deadEndSize = deadEndSize;
        return strip;
    }

    Disc readPond(const pugi::xml_node& node) const {
        xml_.allowOnly(node, {"at", "size"});
        Disc pond;
        // Only the centre is held to the tile; the disc itself may reach over an edge or overlap a
        // strip.
        pond.at = inTile(node, xml_.vec2(node, "at"));
        pond.size = xml_.number(node, "size", 0.05f, shape_.width);
        return pond;
    }

    // The vector's y is the distance along the tile, that is z in the scene. The entry edge is at
    // 0, and x is measured from the tile's middle line.
    glm::vec2 inTile(const pugi::xml_node& node, glm::vec2 at) const {
        if (std::abs(at.x) > shape_.width / 2.0f || at.y < 0.0f || at.y > TileLength)
            xml_.fail(node, "attribute 'at' must lie on the tile: x within +-" +
                                std::to_string(shape_.width / 2.0f) + ", z within 0 .. " +
                                std::to_string(TileLength));
        return at;
    }

    Placement readPlacement(const pugi::xml_node& node, const WorldData& world, const TileData& tile) const {
        xml_.allowOnly(node, {"prop", "at", "yaw", "scale"});
        Placement placement;
        const std::string kindName = xml_.text(node, "prop");
        // Prop names are unique within a world, so at most one kind can match.
        for (const auto& kind : world.kinds)
            if (kind->name == kindName) placement.kind = kind.get();
        if (!placement.kind) xml_.fail(node, "no prop named " + inQuotes(kindName) + " in this world");
        placement.at = inTile(node, xml_.vec2(node, "at"));
        placement.yaw = xml_.numberOr(node, "yaw", 0.0f, -360.0f, 360.0f);
        placement.scale = xml_.numberOr(node, "scale", 1.0f, 0.2f, 4.0f);
        // Comes last because the footprint depends on both the kind's radius and the placement's
        // scale.
        checkClearance(node, placement, tile);
        return placement;
    }

    // Props stand on open ground: off the strips, the ponds and the middle band the track runs over,
    // and wholly within their own tile so that neighbours never overlap.
    void checkClearance(const pugi::xml_node& node, const Placement& placement, const TileData& tile) const {
        // The footprint is a circle, so the yaw plays no part. A radius of 0.5 at scale 2 makes a
        // circle of radius 1: on a tile 8 long, z must then lie within 1 .. 7, and with trackClear
        // 3 the prop must stand at least 4 from the middle line.
        const float radius = placement.kind->radius * placement.scale;
        const glm::vec2 at = placement.at;
        const std::string what = "prop " + inQuotes(placement.kind->name) + " at (" + std::to_string(at.x) +
                                 ", " + std::to_string(at.y) + ")";
        if (at.y - radius < 0.0f || at.y + radius > TileLength)
            xml_.fail(node, what + " reaches over the tile's entry or exit edge");
        if (std::abs(at.x) - radius < shape_.trackClear)
            xml_.fail(node, what + " stands in the band the track runs over");
        if (tile.road && touches(*tile.road, at, radius)) xml_.fail(node, what + " stands on the road");
        if (tile.water && touches(*tile.water, at, radius)) xml_.fail(node, what + " stands in the water");
        for (const Disc& pond : tile.ponds)
            if (glm::distance(pond.at, at) < pond.size / 2.0f + radius)
                xml_.fail(node, what + " stands in a pond");
    }

    // Measuring the distance to each segment gives it rounded ends of half the strip's width,
    // which are the same circles the assembler draws as turn discs. The corners of a bent strip
    // are therefore covered without a test of their own.
    static bool touches(const Strip& strip, glm::vec2 at, float radius) {
        for (std::size_t i = 0; i + 1 < strip.points.size(); ++i)
            if (distanceToSegment(at, strip.points[i], strip.points[i + 1]) < strip.width / 2.0f + radius)
                return true;
        return strip.deadEnd && glm::distance(*strip.deadEnd, at) < strip.deadEndSize / 2.0f + radius;
    }

    static float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
        const glm::vec2 ab = b - a;
        // t is the share of the way from a to b at which p projects onto the line, clamped so that
        // the nearest point stays on the segment. For p = (1, 3), a = (0, 0), b = (0, 8), t is 24
        // / 64 = 0.375, the nearest point is (0, 3) and the distance is 1.
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::distance(p, a + t * ab);
    }

    // Every exit edge must be continued by enough templates that a copy is always parked.
    void checkContinuity(const pugi::xml_node& node, const WorldData& world) const {
        for (const TileData& tile : world.tiles) {
            // Road and water must both match, by lane name and not by position. The tile itself is
            // counted too when it starts the way it ends.
            const auto starts =
                std::count_if(world.tiles.begin(), world.tiles.end(), [&](const TileData& other) {
                    return other.RoadStart == tile.RoadEnd && other.WaterStart == tile.WaterEnd;
                });
            if (starts < BackgroundBuilder::MinStartsPerExit)
                xml_.fail(node, "world " + inQuotes(toString(world.theme)) + ": tile " + inQuotes(tile.name) +
                                    " ends with road " + std::string(BackgroundPart::nameOf(tile.RoadEnd)) +
                                    " and water " + std::string(BackgroundPart::nameOf(tile.WaterEnd)) +
                                    ", but " + std::to_string(starts) + " tile(s) start so; at least " +
                                    std::to_string(BackgroundBuilder::MinStartsPerExit) +
                                    " are needed for the chain never to run out");
        }
    }

    // Held by reference, so the ContentXml must outlive the reader.
    const ContentXml& xml_;
    TileShape shape_;
};

// ---- building ----

class TileAssembler {
public:
    // The model registry may be null; props() then skips registration but still creates the
    // renderer.
    TileAssembler(engine::Scene& scene, engine::ModelRegistry* models, const TileShape& shape)
        : scene_(scene), models_(models), shape_(shape) {}

    engine::SceneObject& assemble(const WorldData& world, const TileData& tile) {
        // The theme name in front keeps tiles of the same name in different worlds apart. The same
        // string names the tile's props model.
        const std::string name = std::string(toString(world.theme)) + tile.name;
        engine::SceneObject& root = scene_.CreateTemplate(name);
        auto& part = root.AddComponent<BackgroundPart>();
        part.isRotated = tile.isRotated;
        part.RoadStart = tile.RoadStart;
        part.WaterStart = tile.WaterStart;
        part.RoadEnd = tile.RoadEnd;
        part.WaterEnd = tile.WaterEnd;
        // A rotated tile is turned half a turn about its pivot, which the chain puts at the rotated
        // offset in its slot; its pieces are laid out so that it covers the slot like any other.
        if (tile.isRotated) root.localRotation = halfTurn();
        // Must be set before the first piece is made, because local() reads it for each placement
        // below.
        rotated_ = tile.isRotated;

        // Tile space starts at the entry edge, so the ground is centred half a tile along z to
        // cover 0 .. TileLength.
        piece(root, "Ground", Shape::Plane, world.ground,
              {{0.0f, 0.0f, TileLength / 2.0f}, {}, {shape_.width, 1.0f, TileLength}});
        if (tile.road) strip(root, "Road", *tile.road, shape_.roadHeight, world.road);
        if (tile.water) strip(root, "Water", *tile.water, shape_.waterHeight, world.water);
        for (std::size_t i = 0; i < tile.ponds.size(); ++i)
            disc(root, "Pond" + std::to_string(i), tile.ponds[i].at, tile.ponds[i].size, shape_.waterHeight,
                 world.water);
        leads(root, world, tile);
        props(root, name, world, tile);
        return root;
    }

private:
    static glm::quat halfTurn() { return glm::angleAxis(glm::pi<float>(), Up); }

    // The matrices apply from right to left: scale, then rotation, then translation. In another
    // order the scale would act along the wrong axes or stretch the offset.
    static glm::mat4 placed(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
        return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
               glm::scale(glm::mat4(1.0f), scale);
    }

    // The local placement under the tile's root that puts the piece where it belongs in its slot.
    Placed local(const Placed& inSlot) const {
        if (!rotated_) return inSlot;
        // The root maps a local point to offset + halfTurn * point, and this is the inverse:
        // subtract the offset first, then turn back. If the offset were (0, 0, 8), the slot point
        // (3, 0, 2) would become (3, 0, -6) and then (-3, 0, 6), which the root's turn and offset
        // bring back to (3, 0, 2).
        const glm::quat undo = glm::inverse(halfTurn());
        return {undo * (inSlot.position - BackgroundGenerator::RotatedOffset), undo * inSlot.rotation,
                inSlot.scale};
    }

    void piece(engine::SceneObject& root, const std::string& name, Shape shape, glm::vec4 color,
               const Placed& inSlot) {
        engine::SceneObject& object = scene_.CreateObject(name, &root);
        const Placed placed = local(inSlot);
        object.localPosition = placed.position;
        object.localRotation = placed.rotation;
        object.localScale = placed.scale;
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.shape = shape;
        renderer.color = color;
    }

    void strip(engine::SceneObject& root, const std::string& name, const Strip& strip, float height,
               glm::vec4 color) {
        // Each segment becomes one plane, centred on its midpoint, stretched to its length and
        // turned about the vertical.
        for (std::size_t i = 0; i + 1 < strip.points.size(); ++i) {
            const glm::vec2 from = strip.points[i];
            const glm::vec2 to = strip.points[i + 1];
            const glm::vec2 middle = (from + to) / 2.0f;
            const glm::vec2 along = to - from;
            // The arguments are x, then z, because an unturned plane runs along z and the yaw is
            // measured from there. From (-3, 2) to (3, 6) the direction is (6, 4): a yaw of about
            // 56 degrees, a length of about 7.21 and a centre at (0, 4).
            const float yaw = std::atan2(along.x, along.y);
            piece(root, name + std::to_string(i), Shape::Plane, color,
                  {{middle.x, height, middle.y},
                   glm::angleAxis(yaw, Up),
                   {strip.width, 1.0f, glm::length(along)}});
        }
        // Discs fill the wedges where a strip turns.
        for (std::size_t i = 1; i + 1 < strip.points.size(); ++i)
            disc(root, name + "Turn" + std::to_string(i), strip.points[i], strip.width, height, color);
        if (strip.deadEnd) disc(root, name + "End", *strip.deadEnd, strip.deadEndSize, height, color);
    }

    // Straight run-ons of the strips that cross the entry edge (back toward the camera) and the exit
    // edge (on away from it); the chain shows them on its first and last tile only. Lying lower than
    // the tile's ground, each reaches a little way under the tile, where its own strip still runs
    // straight, so that no sliver of what lies under the tile shows through at the edge.
    void leads(engine::SceneObject& root, const WorldData& world, const TileData& tile) {
        // The overlap must end before the strip starts to bend, or the straight run-on would no
        // longer lie beneath it. A bend of 2 to 6 on a tile 8 long allows the full 1; a bend
        // starting at 0.5 cuts it to 0.5.
        const float underTile = std::min({1.0f, shape_.bendFrom, TileLength - shape_.bendTo});
        // A lead of zero, which is also the fallback when the attribute is left out, creates no
        // group at all.
        if (shape_.leadIn > 0.0f)
            lead(root, BackgroundPart::LeadInName, {-shape_.leadIn, underTile}, world, tile.RoadStart,
                 tile.WaterStart);
        if (shape_.leadOut > 0.0f)
            lead(root, BackgroundPart::LeadOutName, {TileLength - underTile, TileLength + shape_.leadOut},
                 world, tile.RoadEnd, tile.WaterEnd);
    }

    // One group of run-ons between two distances along the tile (z), for the road and water given.
    void lead(engine::SceneObject& root, const char* groupName, glm::vec2 span, const WorldData& world,
              RoadStateEnum road, WaterStateEnum water) {
        // An edge that nothing crosses gets no group, so whoever looks one up by name must expect
        // it to be absent.
        if (road == RoadStateEnum::NoRoad && water == WaterStateEnum::NoWater) return;
        // The group's own transform is left untouched, so the pieces under it can use the same
        // root-local placement as the tile's other pieces, rotated tiles included.
        engine::SceneObject& group = scene_.CreateObject(groupName, &root);
        // With leadIn 16 and an overlap of 1 the span is -16 .. 1, which gives a centre at -7.5
        // and a length of 17.
        const float middle = (span.x + span.y) / 2.0f;
        const float length = span.y - span.x;
        // leadHeight shifts road and water alike, so their order stays that of the tile: at -0.1,
        // a road at 0.03 lies at -0.07 and water at 0.02 at -0.08.
        if (road != RoadStateEnum::NoRoad)
            piece(group, "Road", Shape::Plane, world.road,
                  {{shape_.roadX[static_cast<std::size_t>(road)], shape_.leadHeight + shape_.roadHeight,
                    middle},
                   {},
                   {shape_.roadWidth, 1.0f, length}});
        if (water != WaterStateEnum::NoWater)
            piece(group, "Water", Shape::Plane, world.water,
                  {{shape_.waterX[static_cast<std::size_t>(water)], shape_.leadHeight + shape_.waterHeight,
                    middle},
                   {},
                   {shape_.waterWidth, 1.0f, length}});
    }

    void disc(engine::SceneObject& root, const std::string& name, glm::vec2 at, float size, float height,
              glm::vec4 color) {
        // The size is a diameter and goes onto both horizontal axes, while the thickness stays the
        // same for a pond, a turn or a dead end.
        piece(root, name, Shape::Cylinder, color, {{at.x, height, at.y}, {}, {size, DiscThickness, size}});
    }

    // Every prop of the tile becomes one model, drawn by one renderer: its shadows first, then the
    // props standing on them.
    void props(engine::SceneObject& root, const std::string& tileName, const WorldData& world,
               const TileData& tile) {
        // A tile without props gets neither a model nor a "Props" object.
        if (tile.props.empty()) return;
        // Props stay small on screen, and there are many of them: coarse curves.
        constexpr auto Coarse = engine::PrimitiveMesh::Detail::Coarse;
        // The disc and the cone are the same for every use, so they are built once per tile. Other
        // shapes are built piece by piece, since their corner radius can differ.
        const engine::Mesh disc = engine::PrimitiveMesh::build(Shape::Cylinder, 0.0f, Coarse);
        const engine::Mesh cone = GameModels::cone(engine::PrimitiveMesh::CoarseCylinderSegments);
        engine::Mesh mesh;
        for (const Placement& placement : tile.props) {
            // Diameter of the footprint times the reach: radius 0.5 at scale 2 with a reach of 1.2
            // gives 2.4. A reach of 0 in the file makes this zero and so turns all shadows off.
            const float width = 2.0f * placement.kind->radius * placement.scale * shape_.shadowReach;
            if (placement.kind->castsShadow && width > 0.0f)
                mesh.append(disc,
                            placed({placement.at.x, ShadowHeight, placement.at.y}, {},
                                   {width, ShadowThickness, width}),
                            world.shadow);
        }
        for (const Placement& placement : tile.props) {
            const glm::quat yaw = glm::angleAxis(glm::radians(placement.yaw), Up);
            const glm::vec3 base(placement.at.x, 0.0f, placement.at.y);
            for (const PropPiece& piece : placement.kind->pieces) {
                const ModelPart& part = piece.part;
                // The piece's offset is scaled and turned with the prop before the prop's position
                // is added; its own rotation applies before the prop's yaw. A piece at (1, 2, 0)
                // in a prop of scale 0.5 and yaw 90 ends up at base + (0, 1, -0.5). The prop's
                // scale is uniform, so it can be multiplied into the piece's without distorting a
                // rotated piece.
                const glm::mat4 placement4 = placed(base + yaw * (placement.scale * part.position),
                                                    yaw * part.rotation, part.scale * placement.scale);
                mesh.append(
                    piece.isCone ? cone : engine::PrimitiveMesh::build(part.shape, part.cornerRadius, Coarse),
                    placement4, part.color);
            }
        }
        const std::string model = std::string(BackgroundBuilder::Folder) + tileName;
        // A registry that refuses the mesh is treated as a content error. The mesh is moved from
        // here, so it must not be used afterwards.
        if (models_ && !models_->add(model, std::move(mesh)))
            throw ContentError("the props of tile " + inQuotes(tileName) + " do not make a model");
        engine::SceneObject& object = scene_.CreateObject("Props", &root);
        // The vertices are already in slot coordinates, so the object stands at the slot's origin.
        // On a rotated tile local() turns that into the placement which cancels the root's half
        // turn and offset. The scale is 1 and needs no copying.
        const Placed placed = local({});
        object.localPosition = placed.position;
        object.localRotation = placed.rotation;
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.shape = Shape::Model;
        // Must equal the name registered above, as the renderer is given its mesh by name alone.
        renderer.model = model;
    }

    engine::Scene& scene_;
    engine::ModelRegistry* models_;
    // Refers to the reader's own shape, not to a copy.
    const TileShape& shape_;
    // Belongs to the tile being assembled; assemble() sets it anew for each one.
    bool rotated_ = false;
};

}  // namespace

BuiltBackground BackgroundBuilder::build(engine::Scene& scene, engine::Resources& resources) {
    const std::string source = std::string(Asset) + ".xml";
    std::optional<std::string> text = resources.loadText(Asset);
    if (!text) throw ContentError(source + ": missing from the asset folder");
    const ContentXml xml(std::move(*text), source, "background");
    BackgroundReader reader(xml);
    // The whole file is read and checked before the first template is created, so an error in the
    // XML leaves no half-built set of tiles in the scene.
    const std::vector<WorldData> worlds = reader.read();

    BuiltBackground built;
    TileAssembler assembler(scene, scene.services().models, reader.shape());
    for (const WorldData& world : worlds) {
        // All tiles of a world are registered under one folder, made of the common prefix and the
        // theme name.
        const std::string folder = Folder + std::string(toString(world.theme));
        for (const TileData& tile : world.tiles) {
            engine::SceneObject& root = assembler.assemble(world, tile);
            resources.addTemplate(folder, root);
            // Indexed by theme, so the order of the worlds in the file does not matter; within a
            // theme the templates keep the file's order. The stored pointers do not own the
            // objects.
            built.templates[static_cast<std::size_t>(world.theme)].push_back(&root);
        }
    }
    return built;
}

}  // namespace holdfast
