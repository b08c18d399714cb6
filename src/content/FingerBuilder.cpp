/*
 * Turns the fingers XML into finger templates and the buttons that choose between them. The text
 * goes from read to parse, which sorts the elements into pieces, fingers and an optional shadow,
 * and build then makes one template and one button per finger. Both share one index, so the number
 * a button passes to SelectFinger is its template's place in boot.Fingers. All fingers share the
 * same pieces and shadow and differ only in name and colour.
 */
#include "content/FingerBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <pugixml.hpp>

#include "content/ClickSound.h"
#include "content/ContentXml.h"
#include "content/MeshPieces.h"
#include "content/PanelMaker.h"
#include "content/UiAnchors.h"
#include "persistence/Params.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/FingerChoiceScreen.h"

namespace holdfast {

namespace {

using Shape = engine::MeshRenderer::Shape;

constexpr const char* FingersPath = "content/fingers";
constexpr float FingerReach = 100.0f;  // a finger is small: no piece lies or reaches further than this
constexpr std::size_t MaxFingerNameLength = 40;

// The colour buttons: a row of swatches placed as screens.xml's row of that name says, with the
// finger drawn on each.
constexpr const char* SwatchRow = "BtnFinger";
constexpr const char* IconPicture = "finger";

// The name becomes part of scene object names, which is why it is held to a narrow set of
// characters.
std::string plainName(const ContentXml& xml, const pugi::xml_node& node) {
    std::string name = xml.text(node, "name");
    // The parameter is an unsigned char because std::isalnum is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    const bool plain =
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    // std::all_of is true for an empty string, so emptiness needs its own test.
    if (name.empty() || !plain || name.size() > MaxFingerNameLength)
        xml.fail(node, "attribute 'name' must be 1 to " + std::to_string(MaxFingerNameLength) +
                           " letters, digits or underscores, not '" + name + "'");
    return name;
}

Shape fingerShapeOf(const ContentXml& xml, const pugi::xml_node& node) {
    static const std::map<std::string, Shape, std::less<>> shapes{{"Box", Shape::Box},
                                                                  {"RoundedBox", Shape::RoundedBox},
                                                                  {"Cylinder", Shape::Cylinder},
                                                                  {"Sphere", Shape::Sphere}};
    const std::string name = xml.text(node, "shape");
    const auto found = shapes.find(name);
    if (found == shapes.end())
        xml.fail(node, "attribute 'shape' must be Box, RoundedBox, Cylinder or Sphere, not '" + name + "'");
    // Reached only with a match: the code relies on fail not returning, since found would
    // otherwise be the end iterator.
    return found->second;
}

glm::vec3 within(const ContentXml& xml, const pugi::xml_node& node, glm::vec3 value, float limit,
                 const char* what) {
    // Each axis is held to the limit by itself, in both directions: with a limit of 100, (100,
    // -100, 0) passes and (0, 101, 0) fails.
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(value[axis]) > limit)
            xml.fail(node, std::string("attribute '") + what + "' reaches beyond " +
                               std::to_string(static_cast<int>(limit)));
    return value;
}

FingerBuilder::Piece readPiece(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"name", "shape", "position", "rotation", "scale", "color", "cornerRadius"});
    FingerBuilder::Piece piece;
    MeshLook& look = piece.look;
    look.name = plainName(xml, node);
    look.shape = fingerShapeOf(xml, node);
    look.position = within(xml, node, xml.vec3(node, "position"), FingerReach, "position");
    look.rotation = within(xml, node, xml.vec3Or(node, "rotation", glm::vec3(0.0f)), 360.0f, "rotation");
    look.scale = within(xml, node, xml.vec3(node, "scale"), FingerReach, "scale");
    look.cornerRadius = xml.numberOr(node, "cornerRadius", 0.1f, 0.0f, 0.5f);
    // Presence is recorded apart from the value, so a piece may ask for any colour, even the
    // default one, and still count as having its own.
    piece.ownColour = xml.optionalText(node, "color").has_value();
    if (piece.ownColour) look.color = xml.color(node, "color");
    return piece;
}

// Name and shape are fixed here and not accepted as attributes, so the file can only place, size
// and colour the shadow.
MeshLook readShadow(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"position", "scale", "color"});
    MeshLook look;
    look.name = "Shadow";
    look.shape = Shape::Cylinder;
    look.position = within(xml, node, xml.vec3(node, "position"), FingerReach, "position");
    look.scale = within(xml, node, xml.vec3(node, "scale"), FingerReach, "scale");
    look.color = xml.color(node, "color");
    return look;
}

FingerBuilder::Finger readFinger(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"name", "color"});
    return {plainName(xml, node), xml.color(node, "color")};
}

// The finger's model as a template: its pieces under one root, at the template's own placement.
engine::SceneObject& buildTemplate(engine::Scene& scene, const FingerBuilder::Shapes& shapes,
                                   const FingerBuilder::Finger& finger, std::size_t index) {
    // Index 1 with the name Blue gives Finger1Blue, and its piece Tip becomes Finger1BlueTip. The
    // index keeps two fingers of the same name apart, as parse does not refuse duplicates.
    engine::SceneObject& root = scene.CreateTemplate("Finger" + std::to_string(index) + finger.name);
    for (const FingerBuilder::Piece& piece : shapes.pieces)
        MeshPieces::create(scene, root.name + piece.look.name, root, piece.look,
                           piece.ownColour ? piece.look.color : finger.color);
    if (shapes.shadow)
        MeshPieces::create(scene, root.name + shapes.shadow->name, root, *shapes.shadow,
                           shapes.shadow->color);
    return root;
}

engine::Button& buildSwatch(PanelMaker& make, engine::SceneObject& panel, const FingerBuilder::Finger& finger,
                            std::size_t index, std::size_t count) {
    const RowLook& row = make.rowAt(SwatchRow);
    const std::string name = SwatchRow + std::to_string(index);
    // Centres the row on its position: four swatches at a spacing of 100 lie at -150, -50, 50 and
    // 150, and a single one at 0. Index and count are turned into floats before the subtraction,
    // because an unsigned difference would wrap for the left half. The count must be at least 1.
    const float offset = (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * row.spacing;
    engine::Button& swatch = make.plainButton(
        name, panel, {row.anchor, row.position + glm::vec2(offset, 0.0f), row.size}, finger.color);
    engine::Image& icon =
        make.image(name + "Icon", swatch.object(),
                   {uianchor::Middle, glm::vec2(0.0f), row.size * row.iconShare}, make.colour("FingerIcon"));
    icon.picture = IconPicture;
    // The icon lies over the swatch and must not catch the press meant for it.
    icon.raycastTarget = false;
    return swatch;
}

}  // namespace

FingerBuilder::Shapes FingerBuilder::read(const engine::Resources& resources) {
    std::optional<std::string> text = resources.loadText(FingersPath);
    if (!text) throw ContentError(std::string(FingersPath) + ".xml: missing from the asset folder");
    const ContentXml xml(std::move(*text), std::string(FingersPath) + ".xml", "fingers");
    return parse(xml);
}

FingerBuilder::Shapes FingerBuilder::parse(const ContentXml& xml) {
    const pugi::xml_node root = xml.root();
    Shapes shapes;
    // The total is 8 + 4 + 1 = 13, but the limits per kind are still needed: nine pieces and one
    // finger make only ten elements.
    for (const pugi::xml_node& node :
         xml.children(root, {"piece", "finger", "shadow"}, MaxPieces + MaxFingers + 1)) {
        // Wrapped in a string_view to compare the text; comparing the bare C strings would compare
        // pointers.
        if (std::string_view(node.name()) == "shadow") {
            if (shapes.shadow) xml.fail(node, "a finger casts one shadow");
            shapes.shadow = readShadow(xml, node);
        } else if (std::string_view(node.name()) == "piece") {
            if (shapes.pieces.size() == MaxPieces)
                xml.fail(node, "a finger has at most " + std::to_string(MaxPieces) + " pieces");
            shapes.pieces.push_back(readPiece(xml, node));
        } else {
            // This branch takes whatever is neither shadow nor piece, so a new element name in the
            // list above needs a branch of its own.
            if (shapes.fingers.size() == MaxFingers)
                xml.fail(node, "at most " + std::to_string(MaxFingers) + " fingers fit the choice");
            shapes.fingers.push_back(readFinger(xml, node));
        }
    }
    // Checked after the loop because the elements may come in any order.
    if (shapes.pieces.empty()) xml.fail(root, "the finger model needs at least one piece");
    if (shapes.fingers.empty()) xml.fail(root, "the choice needs at least one finger");
    return shapes;
}

void FingerBuilder::build(engine::Scene& scene, const Shapes& shapes, Params& boot,
                          const FingerChoiceScreen& choice, engine::Component& menu) {
    if (choice.FingerColorChoice == nullptr) throw engine::Fault("the menu has no finger-colour panel");
    // Emptied first so that the new templates start at index 0 and match the numbers bound to the
    // buttons.
    boot.Fingers.clear();
    const std::size_t count = shapes.fingers.size();
    PanelMaker make(scene);
    for (std::size_t i = 0; i < count; ++i) {
        const Finger& finger = shapes.fingers[i];
        boot.Fingers.push_back(&buildTemplate(scene, shapes, finger, i));
        engine::Button& swatch = buildSwatch(make, *choice.FingerColorChoice, finger, i, count);
        // Bindings run in the order they were made: the choice is stored before the tutorial reads it.
        ClickSound::bindTo(swatch);
        // The method is named by a string, so renaming it means changing the text here as well.
        swatch.onClick.bind(boot, "SelectFinger", static_cast<int>(i));
        swatch.onClick.bind(menu, "Tutorial");
    }
}

}  // namespace holdfast
