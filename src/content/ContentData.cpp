/*
 * Reads the XML files under content/ into one ContentData and throws at the first value that is
 * out of range, misnamed or repeated. A node reader names the attributes it accepts with
 * allowOnly, fetches them through typed getters with their bounds, and reports the node at fault
 * through fail. ContentData::load reads file by file, then runs the checks that span files and so
 * need both sides loaded: blade piece colours against the playfield's hazard, and animation
 * controllers against the blocks, pop-ups and worlds that play them. The result is returned only
 * once these have passed, so a throw leaves no half-filled content behind.
 */
#include "content/ContentData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <set>
#include <string_view>

#include "content/ContentXml.h"
#include "platform/system/Resources.h"

namespace holdfast {

namespace {

using Shape = engine::MeshRenderer::Shape;
using ParameterType = engine::AnimatorController::ParameterType;

// Also caps the camera's far clip plane, widget and row coordinates and row spacing, so changing
// it moves those limits too.
constexpr float Far = 10000.0f;      // no content piece lies further from the origin than this
constexpr float Largest = 10000.0f;  // nor is larger
// Counts twice in readWorld: as part of the limit on a world's children together, then for the
// scenery alone.
constexpr std::size_t MaxScenery = 64;
constexpr std::size_t MaxWidgets = 96;
constexpr std::size_t MaxScreenElements = 320;  // widgets, colours, rows and the timings
constexpr std::size_t MaxSweepSounds = 16;
constexpr std::size_t MaxBladePieceColors = 8;
// Inclusive: a name of 40 characters passes and one of 41 is refused.
constexpr std::size_t MaxNameLength = 40;

const char* const ContentFolder = "content/";

// The resource is asked for without an extension, while errors show the path with ".xml" added:
// "content/hud" is loaded and "content/hud.xml" is reported. The text is moved into the returned
// ContentXml together with the root element's expected name.
ContentXml open(const engine::Resources& resources, const std::string& name, std::string_view root) {
    const std::string path = ContentFolder + name;
    std::optional<std::string> text = resources.loadText(path);
    if (!text) throw ContentError(path + ".xml: missing from the asset folder");
    return ContentXml(std::move(*text), path + ".xml", root);
}

// Names become object names: letters, digits and underscores only.
std::string objectName(const ContentXml& xml, const pugi::xml_node& node, const char* attribute) {
    std::string name = xml.text(node, attribute);
    // The unsigned char parameter matters: a byte of a UTF-8 sequence can be negative as a plain
    // char, and passing a negative value to isalnum is undefined behaviour.
    const bool plain =
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!plain || name.size() > MaxNameLength)
        xml.fail(node, "attribute '" + std::string(attribute) + "' must be up to " +
                           std::to_string(MaxNameLength) + " letters, digits or underscores, not '" + name +
                           "'");
    return name;
}

// Names match exactly, case included, so "box" is refused. A new shape needs an entry in the table
// and a mention in the message below it. The return relies on fail throwing, as found would
// otherwise be the end iterator.
Shape shapeOf(const ContentXml& xml, const pugi::xml_node& node) {
    static const std::map<std::string, Shape, std::less<>> shapes{
        {"Box", Shape::Box},     {"RoundedBox", Shape::RoundedBox}, {"Cylinder", Shape::Cylinder},
        {"Plane", Shape::Plane}, {"Sphere", Shape::Sphere},         {"Model", Shape::Model}};
    const std::string name = xml.text(node, "shape");
    const auto found = shapes.find(name);
    if (found == shapes.end())
        xml.fail(node, "attribute 'shape' must be Box, RoundedBox, Cylinder, Plane, Sphere or Model, not '" +
                           name + "'");
    return found->second;
}

// Compares the magnitude of each axis, so the limit holds on both sides and is itself allowed:
// with 360, both -360 and 360 pass and 361 fails. Zero and negative values pass, so callers that
// need a positive size test that themselves. The message prints the limit as a whole number.
glm::vec3 bounded(const ContentXml& xml, const pugi::xml_node& node, glm::vec3 value, float limit,
                  const char* what) {
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(value[axis]) > limit)
            xml.fail(node,
                     std::string("attribute '") + what + "' reaches beyond " + std::to_string(int(limit)));
    return value;
}

// The name parameter lets the same bound serve other points, such as the camera's lookAt, the
// hazard's pivot and the chain's parking place, with errors naming the right attribute.
glm::vec3 position(const ContentXml& xml, const pugi::xml_node& node, const char* name = "position") {
    return bounded(xml, node, xml.vec3(node, name), Far, name);
}

// The two flags say which attributes this use demands. The hazard's edge, handle and spark are
// read with both off, since their colours come from each world's hazard element instead; scenery
// and blade pieces need both a name and a colour.
MeshLook readMesh(const ContentXml& xml, const pugi::xml_node& node, bool named, bool colored) {
    xml.allowOnly(node, {"name", "shape", "model", "position", "rotation", "scale", "color", "cornerRadius",
                         "emissive"});
    MeshLook look;
    if (named) look.name = objectName(xml, node, "name");
    // Read ahead of the model name because the shape decides whether that attribute is required.
    look.shape = shapeOf(xml, node);
    // A model is one the game builds in code, named here.
    if (look.shape == engine::MeshRenderer::Shape::Model) look.model = objectName(xml, node, "model");
    look.position = position(xml, node);
    look.rotation = bounded(xml, node, xml.vec3Or(node, "rotation", glm::vec3(0.0f)), 360.0f, "rotation");
    look.scale = bounded(xml, node, xml.vec3(node, "scale"), Largest, "scale");
    if (colored) look.color = xml.color(node, "color");
    look.cornerRadius = xml.numberOr(node, "cornerRadius", 0.1f, 0.0f, 0.5f);
    look.emissive = xml.numberOr(node, "emissive", 0.0f, 0.0f, 1.0f);
    return look;
}

// Serves the block templates, whose names readBlocks needs for its duplicate check, and the single
// startBlock, which is read without a name.
BlockTuning readBlock(const ContentXml& xml, const pugi::xml_node& node, bool named) {
    xml.allowOnly(node,
                  {"name", "ressource", "timer", "pressable", "shape", "size", "color", "cornerRadius"});
    BlockTuning block;
    if (named) block.name = objectName(xml, node, "name");
    block.ressource = xml.integer(node, "ressource", 0, 10000);
    block.timer = xml.number(node, "timer", 0.0f, 600.0f);
    block.pressable = xml.flagOr(node, "pressable", false);
    block.shape = shapeOf(xml, node);
    // shapeOf accepts Model for the sake of readMesh, but a block has no attribute to name the
    // model with, so it is turned away here.
    if (block.shape == engine::MeshRenderer::Shape::Model)
        xml.fail(node, "a block is a primitive shape: attribute 'shape' cannot be Model");
    block.size = xml.vec3(node, "size");
    // Not done with bounded, which looks at magnitude only and would let a size of 0 or -5
    // through.
    for (int axis = 0; axis < 3; ++axis)
        if (block.size[axis] < 1.0f || block.size[axis] > 100.0f)
            xml.fail(node, "attribute 'size' must lie within 1 .. 100 on every axis");
    block.color = xml.color(node, "color");
    block.cornerRadius = xml.numberOr(node, "cornerRadius", 0.1f, 0.0f, 0.5f);
    return block;
}

HazardLook readHazard(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"controller", "sweepSounds", "edge", "handle", "spark"});
    // The values are matched to the fields by position. Edge, handle and spark are all colours, so
    // a changed field order would still compile and swap them silently. The last, empty list is
    // the piece colours, filled by the loop below.
    HazardLook look{xml.text(node, "controller"), xml.words(node, "sweepSounds", MaxSweepSounds),
                    xml.color(node, "edge"),      xml.color(node, "handle"),
                    xml.color(node, "spark"),     {}};
    for (const pugi::xml_node& piece : xml.children(node, {"piece"}, MaxBladePieceColors)) {
        xml.allowOnly(piece, {"name", "color"});
        look.pieceColors.emplace_back(xml.text(piece, "name"), xml.color(piece, "color"));
    }
    return look;
}

// A world may colour only pieces the blade has.
void checkPieceColors(const ContentData& content) {
    // By now no XML node is left to point at, so the error names the world's file without a line.
    // The check goes one way: a blade piece that a world does not colour passes, having a colour
    // of its own from playfield.xml.
    for (const WorldTuning& world : content.worlds)
        for (const auto& pieceColor : world.hazard.pieceColors) {
            const std::string& name = pieceColor.first;
            if (std::none_of(content.playfield.hazard.pieces.begin(), content.playfield.hazard.pieces.end(),
                             [&](const MeshLook& piece) { return piece.name == name; }))
                throw ContentError("content/" + std::string(toString(world.theme)) +
                                   ".xml colours a blade piece '" + name +
                                   "' that playfield.xml's hazard does not have");
        }
}

engine::PostProcessProfile readGrading(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"exposure", "contrast", "saturation", "tint", "vignette"});
    engine::PostProcessProfile grading;
    grading.exposure = xml.number(node, "exposure", 0.0f, 4.0f);
    grading.contrast = xml.number(node, "contrast", 0.0f, 4.0f);
    grading.saturation = xml.number(node, "saturation", 0.0f, 4.0f);
    // Read as a plain vector whose channels may go above 1, up to 4. The getter takes no bounds,
    // hence the loop that follows.
    grading.tint = xml.vec3(node, "tint");
    for (int channel = 0; channel < 3; ++channel)
        if (grading.tint[channel] < 0.0f || grading.tint[channel] > 4.0f)
            xml.fail(node, "attribute 'tint' must lie within 0 .. 4 on every channel");
    grading.vignette = xml.number(node, "vignette", 0.0f, 1.0f);
    return grading;
}

// A world sets only the light's colour and rotation. Intensity and ambient light are shared by the
// worlds and come from the playfield's sun element.
void readLight(const ContentXml& xml, const pugi::xml_node& node, WorldTuning& world) {
    xml.allowOnly(node, {"color", "rotation"});
    world.lightColor = xml.color(node, "color");
    world.lightRotation = bounded(xml, node, xml.vec3(node, "rotation"), 360.0f, "rotation");
}

// Names have to be unique within one world only, as the set is made anew for each call; two worlds
// may both have a block of the same name.
void readBlocks(const ContentXml& xml, const pugi::xml_node& root, WorldTuning& world) {
    std::set<std::string> names;
    for (const pugi::xml_node node : root.children("block")) {
        BlockTuning block = readBlock(xml, node, true);
        if (!names.insert(block.name).second) xml.fail(node, "a second block named '" + block.name + "'");
        world.blocks.push_back(std::move(block));
    }
    if (world.blocks.empty()) xml.fail(root, "a world needs at least one <block> template");
    // The child limit in readWorld covers blocks and scenery together, so a file with no scenery
    // could exceed the block limit by up to 68 and still pass there. This test bounds the blocks
    // alone.
    if (world.blocks.size() > ContentData::MaxBlockTemplates)
        xml.fail(root, "more than " + std::to_string(ContentData::MaxBlockTemplates) + " block templates");
}

// The theme's name serves three times: as the file to open, as the expected theme attribute and in
// the error text. Renaming a theme in toString therefore means renaming its file and editing that
// attribute.
WorldTuning readWorld(const engine::Resources& resources, ThemeEnum theme) {
    const std::string name(toString(theme));
    const ContentXml xml = open(resources, name, "world");
    const pugi::xml_node root = xml.root();
    xml.allowOnly(root, {"theme", "price", "multiplier"});
    // The returned list is dropped; the call is made for its check of child names and their
    // number. The extra 8 leaves room for the four single elements beside blocks and scenery.
    xml.children(root, {"light", "grading", "hazard", "startBlock", "block", "scenery"},
                 ContentData::MaxBlockTemplates + MaxScenery + 8);
    // Catches a file copied from another world and left with the other world's theme, which would
    // otherwise load under the wrong name.
    if (xml.text(root, "theme") != name)
        xml.fail(root, "attribute 'theme' must be '" + name + "' in this file");
    WorldTuning world;
    world.theme = theme;
    world.price = xml.integer(root, "price", 0, std::numeric_limits<int>::max());
    world.multiplier = xml.number(root, "multiplier", 0.01f, 1000.0f);
    readLight(xml, xml.child(root, "light"), world);
    world.grading = readGrading(xml, xml.child(root, "grading"));
    world.hazard = readHazard(xml, xml.child(root, "hazard"));
    world.startBlock = readBlock(xml, xml.child(root, "startBlock"), false);
    readBlocks(xml, root, world);
    for (const pugi::xml_node node : root.children("scenery"))
        world.scenery.push_back(readMesh(xml, node, true, true));
    if (world.scenery.size() > MaxScenery)
        xml.fail(root, "more than " + std::to_string(MaxScenery) + " scenery pieces");
    return world;
}

CameraPlacement readCamera(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(
        node, {"position", "lookAt", "fieldOfView", "farClip", "designAspect", "widestAspect", "background"});
    CameraPlacement camera;
    camera.position = position(xml, node);
    camera.lookAt = position(xml, node, "lookAt");
    // With both points equal there is no viewing direction to build a camera from.
    if (camera.lookAt == camera.position) xml.fail(node, "the camera looks at its own position");
    camera.fieldOfView = xml.number(node, "fieldOfView", 10.0f, 120.0f);
    camera.farClip = xml.number(node, "farClip", 10.0f, Far);
    camera.designAspect = xml.number(node, "designAspect", 0.2f, 5.0f);
    // The design aspect is the lower bound here, so it must be read first. With a design aspect of
    // 1.5, the widest may be 1.5 up to 10.
    camera.widestAspect = xml.number(node, "widestAspect", camera.designAspect, 10.0f);
    camera.background = xml.color(node, "background");
    return camera;
}

// Writes straight into the layout, where intensity and ambient are fields of their own. The colour
// and rotation of the same light are set per world by readLight.
void readSun(const ContentXml& xml, const pugi::xml_node& node, PlayfieldLayout& layout) {
    xml.allowOnly(node, {"intensity", "ambient"});
    layout.lightIntensity = xml.number(node, "intensity", 0.0f, 10.0f);
    layout.ambient = xml.vec3(node, "ambient");
    for (int channel = 0; channel < 3; ++channel)
        if (layout.ambient[channel] < 0.0f || layout.ambient[channel] > 1.0f)
            xml.fail(node, "attribute 'ambient' must lie within 0 .. 1 on every channel");
}

glm::vec3 readPosition(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"position"});
    return position(xml, node);
}

ChainPlacement readChain(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"position", "rotation", "scale", "parking"});
    // Filled by position: position, rotation, scale, parking. Three of the four are vectors, so
    // values put in the wrong order could compile unnoticed. The scale is one factor for all axes
    // and starts at 0.01, which keeps the chain from collapsing to nothing.
    return ChainPlacement{position(xml, node),
                          bounded(xml, node, xml.vec3(node, "rotation"), 360.0f, "rotation"),
                          xml.number(node, "scale", 0.01f, 1000.0f), position(xml, node, "parking")};
}

HazardShape readHazardShape(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(
        node, {"colliderCenter", "colliderSize", "pivot", "windUp", "alarmEdge", "alarmPitch", "alarmFrom"});
    // Checks names and number of the children up front; the list itself is fetched again below for
    // the pieces.
    xml.children(node, {"edge", "handle", "spark", "piece", "shadow"}, 16);
    HazardShape shape;
    shape.colliderCenter = position(xml, node, "colliderCenter");
    shape.colliderSize = bounded(xml, node, xml.vec3(node, "colliderSize"), Largest, "colliderSize");
    // The magnitude check above lets zero and negative sizes through, and a collider without
    // volume on some axis is not wanted here.
    if (shape.colliderSize.x <= 0.0f || shape.colliderSize.y <= 0.0f || shape.colliderSize.z <= 0.0f)
        xml.fail(node, "attribute 'colliderSize' must be above zero on every axis");
    shape.pivot = position(xml, node, "pivot");
    shape.windUpSound = xml.text(node, "windUp");
    shape.alarmEdge = xml.color(node, "alarmEdge");
    shape.alarmPitch = xml.number(node, "alarmPitch", 0.25f, 3.0f);
    shape.alarmFromScore = xml.integer(node, "alarmFrom", 0, 100000);
    shape.edge = readMesh(xml, xml.child(node, "edge"), false, false);
    shape.handle = readMesh(xml, xml.child(node, "handle"), false, false);
    shape.spark = readMesh(xml, xml.child(node, "spark"), false, false);
    // The full set of names is passed again because the pieces stand among the other children; the
    // test inside the loop picks them out in file order. No piece at all is accepted.
    for (const pugi::xml_node& piece : xml.children(node, {"edge", "handle", "spark", "piece", "shadow"}, 16))
        if (std::string_view(piece.name()) == "piece")
            shape.pieces.push_back(readMesh(xml, piece, true, true));
    // The shadow may be left out: pugixml's child gives an empty node, which tests false, and the
    // look keeps its default.
    if (const pugi::xml_node shadow = node.child("shadow")) shape.shadow = readMesh(xml, shadow, false, true);
    return shape;
}

MomentLooks readMoments(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"hitFlash", "clockFlash", "flashSeconds", "shakeSeconds", "shakeReach", "ringPulse",
                         "clockAlarm", "clockWarn", "tick", "fastSickle", "fastClock", "invincible",
                         "extraction", "eventSound"});
    MomentLooks looks;
    looks.hitFlash = xml.color(node, "hitFlash");
    looks.clockFlash = xml.color(node, "clockFlash");
    looks.flashSeconds = xml.number(node, "flashSeconds", 0.0f, 2.0f);
    looks.shakeSeconds = xml.number(node, "shakeSeconds", 0.0f, 2.0f);
    looks.shakeReach = xml.number(node, "shakeReach", 0.0f, 50.0f);
    looks.ringPulse = xml.number(node, "ringPulse", 0.0f, 0.5f);
    looks.clockAlarm = xml.color(node, "clockAlarm");
    looks.clockWarnSeconds = xml.number(node, "clockWarn", 0.0f, 60.0f);
    looks.tickSound = xml.text(node, "tick");
    // Only their position tells these four colours apart: fast sickle, fast clock, invincible,
    // extraction. Whoever looks one up by index depends on this order.
    looks.eventBorders = {xml.color(node, "fastSickle"), xml.color(node, "fastClock"),
                          xml.color(node, "invincible"), xml.color(node, "extraction")};
    looks.eventSound = xml.text(node, "eventSound");
    return looks;
}

BoosterLooks readBoosters(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"boostedResources", "slowedBlade", "glowPulse", "trails", "slowedTrail"});
    BoosterLooks looks;
    looks.boostedResources = xml.color(node, "boostedResources");
    looks.slowedBlade = xml.color(node, "slowedBlade");
    looks.glowPulse = xml.number(node, "glowPulse", 0.0f, 0.5f);
    // At most eight words. They are taken as they stand and not compared with anything in this
    // file.
    looks.trails = xml.words(node, "trails", 8);
    looks.slowedTrail = xml.number(node, "slowedTrail", 1.0f, 4.0f);
    return looks;
}

ShieldLooks readShield(const ContentXml& xml, const pugi::xml_node& node) {
    constexpr int MostSparks = 64;
    xml.allowOnly(node, {"ringColor", "ringSize", "sparkColor", "sparkSize", "sparks"});
    ShieldLooks looks;
    looks.ringColor = xml.color(node, "ringColor");
    looks.ringSize = xml.number(node, "ringSize", 1.0f, 2000.0f);
    looks.sparkColor = xml.color(node, "sparkColor");
    looks.sparkSize = xml.number(node, "sparkSize", 1.0f, 500.0f);
    // Zero is allowed, and the spark's colour and size must still be given then.
    looks.sparks = xml.integer(node, "sparks", 0, MostSparks);
    return looks;
}

PlayfieldLayout readPlayfield(const engine::Resources& resources) {
    const ContentXml xml = open(resources, "playfield", "playfield");
    const pugi::xml_node root = xml.root();
    // The empty list means that the root element takes no attributes, so any attribute on it is
    // refused.
    xml.allowOnly(root, {});
    xml.children(root,
                 {"camera", "sun", "parking", "fingerHint", "background", "hazard", "moments", "boosters",
                  "shield", "blockShadow"},
                 16);
    PlayfieldLayout layout;
    layout.camera = readCamera(xml, xml.child(root, "camera"));
    readSun(xml, xml.child(root, "sun"), layout);
    layout.parking = readPosition(xml, xml.child(root, "parking"));
    layout.fingerHint = readPosition(xml, xml.child(root, "fingerHint"));
    layout.background = readChain(xml, xml.child(root, "background"));
    layout.hazard = readHazardShape(xml, xml.child(root, "hazard"));
    layout.moments = readMoments(xml, xml.child(root, "moments"));
    layout.boosters = readBoosters(xml, xml.child(root, "boosters"));
    layout.shield = readShield(xml, xml.child(root, "shield"));
    const pugi::xml_node shadow = xml.child(root, "blockShadow");
    xml.allowOnly(shadow, {"color", "reach"});
    layout.blockShadow = xml.color(shadow, "color");
    layout.blockShadowReach = xml.number(shadow, "reach", 1.0f, 3.0f);
    return layout;
}

WidgetLook readWidget(const ContentXml& xml, const pugi::xml_node& node) {
    // The name is accepted here but read by the caller, which uses it as the key of its widget
    // map.
    xml.allowOnly(node, {"name", "anchor", "position", "size", "fontSize", "color", "picture", "plate"});
    WidgetLook look;
    look.anchor = xml.vec2(node, "anchor");
    look.position = xml.vec2(node, "position");
    look.size = xml.vec2(node, "size");
    if (look.anchor.x < 0.0f || look.anchor.x > 1.0f || look.anchor.y < 0.0f || look.anchor.y > 1.0f)
        xml.fail(node, "attribute 'anchor' must lie within 0 .. 1");
    // Tested by magnitude because positions may be negative; 10000 itself is still accepted.
    for (const float v : {look.position.x, look.position.y, look.size.x, look.size.y})
        if (std::abs(v) > Far) xml.fail(node, "a position or size reaches beyond the canvas");
    look.fontSize = xml.numberOr(node, "fontSize", 36.0f, 1.0f, 1000.0f);
    // Without a colour the widget is opaque white, which leaves a picture's own colours unchanged
    // when the two are multiplied. The plate further down defaults to fully transparent instead.
    look.color = xml.colorOr(node, "color", glm::vec4(1.0f));
    look.picture = xml.optionalText(node, "picture").value_or("");
    look.plate = xml.colorOr(node, "plate", glm::vec4(0.0f));
    return look;
}

PopupLook readPopup(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"size", "color", "labelPosition", "labelSize", "fontSize", "labelColor",
                         "labelPlate", "pictures"});
    PopupLook popup;
    popup.size = xml.vec2(node, "size");
    popup.color = xml.color(node, "color");
    popup.labelPosition = xml.vec2(node, "labelPosition");
    popup.labelSize = xml.vec2(node, "labelSize");
    popup.fontSize = xml.number(node, "fontSize", 1.0f, 1000.0f);
    popup.labelColor = xml.color(node, "labelColor");
    popup.labelPlate = xml.colorOr(node, "labelPlate", glm::vec4(0.0f));
    popup.pictures = xml.words(node, "pictures", 4);
    // The getter already limits the list to four words, so this catches the shorter ones and makes
    // it exactly four. The picture for n units is thus entry n - 1: three units take the third
    // word, at index 2.
    if (popup.pictures.size() != 4)
        xml.fail(node, "attribute 'pictures' needs one picture for each of 1 to 4 units");
    return popup;
}

HudLayout readHud(const engine::Resources& resources) {
    const ContentXml xml = open(resources, "hud", "hud");
    const pugi::xml_node root = xml.root();
    xml.allowOnly(root, {});
    // The extra one is the single popup element beside the widgets.
    xml.children(root, {"widget", "popup"}, MaxWidgets + 1);
    HudLayout hud;
    for (const pugi::xml_node node : root.children("widget")) {
        const std::string name = objectName(xml, node, "name");
        // emplace keeps the first entry and returns false for a repeated name. The widget is read
        // before the insertion is tried, so a bad attribute in a duplicate is reported ahead of
        // the duplicate itself.
        if (!hud.widgets.emplace(name, readWidget(xml, node)).second)
            xml.fail(node, "a second widget named '" + name + "'");
    }
    hud.popup = readPopup(xml, xml.child(root, "popup"));
    return hud;
}

// Anchor, position and size follow the same limits as in readWidget, in code of its own, so a
// change to one belongs in the other as well.
RowLook readRow(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"name", "anchor", "position", "spacing", "size", "iconShare"});
    RowLook row;
    row.anchor = xml.vec2(node, "anchor");
    if (row.anchor.x < 0.0f || row.anchor.x > 1.0f || row.anchor.y < 0.0f || row.anchor.y > 1.0f)
        xml.fail(node, "attribute 'anchor' must lie within 0 .. 1");
    row.position = xml.vec2(node, "position");
    row.size = xml.vec2(node, "size");
    for (const float v : {row.position.x, row.position.y, row.size.x, row.size.y})
        if (std::abs(v) > Far) xml.fail(node, "a position or size reaches beyond the canvas");
    row.spacing = xml.number(node, "spacing", 0.0f, Far);
    row.iconShare = xml.number(node, "iconShare", 0.0f, 1.0f);
    return row;
}

// Seconds as a whole number of milliseconds, at least one.
Duration milliseconds(const ContentXml& xml, const pugi::xml_node& node, const char* name, float most) {
    // The least value, 0.001, becomes 1 millisecond, so a duration from here is not zero. Rounding
    // rather than cutting off matters because most decimal fractions are inexact as floats, and a
    // product just under a whole number would lose a millisecond. A value of 0.25 gives 250.
    const float seconds = xml.number(node, name, 0.001f, most);
    return Duration::fromMilliseconds(std::lround(seconds * 1000.0f));
}

MenuTimings readTimings(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"retryOfferSeconds", "retryStepSeconds", "loadingSteps", "loadingStepSeconds"});
    MenuTimings timings;
    timings.retryOffer = milliseconds(xml, node, "retryOfferSeconds", 60.0f);
    // The same attribute is kept twice, as float seconds and as a whole-millisecond Duration on
    // the next line. Both reads use the same bounds, 0.001 to 1, and must keep doing so.
    timings.retryStepSeconds = xml.number(node, "retryStepSeconds", 0.001f, 1.0f);
    timings.retryStep = milliseconds(xml, node, "retryStepSeconds", 1.0f);
    // Compared after rounding to milliseconds: an offer of 0.5 with a step of 0.6 is refused as
    // 600 over 500, while a step equal to the offer passes.
    if (timings.retryStep > timings.retryOffer)
        xml.fail(node, "attribute 'retryStepSeconds' is longer than the whole offer");
    timings.loadingSteps = xml.integer(node, "loadingSteps", 1, 100);
    // May be zero, unlike the retry times, while the number of steps must be at least one.
    timings.loadingStepSeconds = xml.number(node, "loadingStepSeconds", 0.0f, 1.0f);
    return timings;
}

ScreenLayout readScreens(const engine::Resources& resources) {
    const ContentXml xml = open(resources, "screens", "screens");
    const pugi::xml_node root = xml.root();
    xml.allowOnly(root, {});
    // One limit for all kinds of element together; widgets have no separate limit here, as
    // MaxWidgets is for the HUD. Widgets, colours and rows go into maps of their own, so a row may
    // share its name with a widget.
    xml.children(root, {"widget", "colour", "row", "timings"}, MaxScreenElements);
    ScreenLayout layout;
    for (const pugi::xml_node node : root.children("widget")) {
        const std::string name = objectName(xml, node, "name");
        if (!layout.widgets.emplace(name, readWidget(xml, node)).second)
            xml.fail(node, "a second widget named '" + name + "'");
    }
    for (const pugi::xml_node node : root.children("colour")) {
        xml.allowOnly(node, {"name", "value"});
        const std::string name = objectName(xml, node, "name");
        if (!layout.colours.emplace(name, xml.color(node, "value")).second)
            xml.fail(node, "a second colour named '" + name + "'");
    }
    for (const pugi::xml_node node : root.children("row")) {
        const std::string name = objectName(xml, node, "name");
        if (!layout.rows.emplace(name, readRow(xml, node)).second)
            xml.fail(node, "a second row named '" + name + "'");
    }
    layout.timings = readTimings(xml, xml.child(root, "timings"));
    return layout;
}

// What the game's code sets on a state machine: its triggers and bools must exist with their kind.
struct ControllerNeeds {
    std::string name;
    std::vector<std::string> triggers;
    std::vector<std::string> bools;
    // Used in error messages only, as the subject of "play it" and "set it": "the blocks" gives
    // "(the blocks set it)".
    std::string playedBy;
};

// A parameter that is absent and one of the wrong kind give the same error. The index is tested
// first, so it is not dereferenced when nothing was found.
void checkParameter(const engine::AnimatorController& controller, const std::string& name, ParameterType type,
                    const ControllerNeeds& needs) {
    const auto index = controller.findParameter(name);
    // Anything but a trigger is called a bool, which holds while checkController passes only these
    // two kinds. Checking another kind needs a name for it here.
    const char* kind = type == ParameterType::Trigger ? "trigger" : "bool";
    if (!index || controller.parameters()[*index].type != type)
        throw ContentError(std::string("content/animations.xml: controller '") + needs.name + "' needs the " +
                           kind + " '" + name + "' (" + needs.playedBy + " set it)");
}

// The controller's presence is tested before it is fetched. Only what the needs list is looked
// for; further parameters in the controller are no error.
void checkController(const engine::AnimationLibrary& library, const ControllerNeeds& needs) {
    if (!library.hasController(needs.name))
        throw ContentError("content/animations.xml: no controller '" + needs.name + "' (" + needs.playedBy +
                           " play it)");
    const auto controller = library.controller(needs.name);
    for (const std::string& trigger : needs.triggers)
        checkParameter(*controller, trigger, ParameterType::Trigger, needs);
    for (const std::string& flag : needs.bools) checkParameter(*controller, flag, ParameterType::Bool, needs);
}

// Most controller names are constants, but each hazard's is chosen by its world file, so the
// worlds must be loaded before this is called. A trigger or bool that the game starts to set has
// to be added here, or a controller lacking it would pass the check. An entry with two empty
// lists, like the shield break, asks only that the controller exists.
std::vector<ControllerNeeds> controllerNeeds(const ContentData& content) {
    std::vector<ControllerNeeds> needs{
        {ContentData::BlockController, {"Filled", "Empty", "Reset"}, {"Pressed"}, "the blocks"},
        {ContentData::Carrier1Controller, {"Appear", "Main", "Disappear", "Reset"}, {}, "the first carriers"},
        {ContentData::Carrier2Controller,
         {"Appear", "Main", "Disappear", "Reset"},
         {},
         "the second carriers"},
        {ContentData::MoverController, {"Move"}, {}, "the background movers"},
        {ContentData::ShieldBreakController, {}, {}, "the shield-break effects"},
    };
    // One controller per pop-up, numbered from 0 to PopupCount - 1 after the shared prefix.
    for (int i = 0; i < ContentData::PopupCount; ++i)
        needs.push_back(
            {ContentData::PopupControllerPrefix + std::to_string(i), {"Go"}, {}, "the extraction pop-ups"});
    for (const WorldTuning& world : content.worlds)
        needs.push_back({world.hazard.controller,
                         {"Start", "Wait"},
                         {},
                         "the hazard of " + std::string(toString(world.theme))});
    return needs;
}

// The library parses the text itself, so this does not go through open and ContentXml. Note the
// sense of the test: loadText on the library returns a value when it failed, and that value is the
// message passed on in the ContentError.
engine::AnimationLibrary readAnimations(const engine::Resources& resources) {
    const std::string path = std::string(ContentFolder) + "animations";
    const std::optional<std::string> text = resources.loadText(path);
    if (!text) throw ContentError(path + ".xml: missing from the asset folder");
    engine::AnimationLibrary library;
    if (const auto error = library.loadText(*text, path + ".xml")) throw ContentError(*error);
    return library;
}

}  // namespace

ContentData ContentData::load(const engine::Resources& resources) {
    ContentData content;
    content.playfield = readPlayfield(resources);
    content.hud = readHud(resources);
    content.screens = readScreens(resources);
    content.economy = EconomyTuning::read(resources);
    // A world's index in the array is its theme's numeric value, so the enum has to run from 0 to
    // NumberOfThemes - 1 without gaps.
    for (int world = 0; world < NumberOfThemes; ++world)
        content.worlds[static_cast<std::size_t>(world)] = readWorld(resources, static_cast<ThemeEnum>(world));
    checkPieceColors(content);
    content.animations = readAnimations(resources);
    // Comes last because it needs both the loaded library and the controller names from the
    // worlds.
    for (const ControllerNeeds& needs : controllerNeeds(content)) checkController(content.animations, needs);
    return content;
}

// Uses the same reader as load, so a screens file must meet the same rules either way.
ScreenLayout ContentData::loadScreens(const engine::Resources& resources) {
    return readScreens(resources);
}

}  // namespace holdfast
