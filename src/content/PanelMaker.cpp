/*
 * Builds the widgets that screens are made of, taking their places, font sizes and colours from
 * the screen layout in the game's assets. A caller asks for a place by widget name and passes it
 * to a factory method, which creates a child object, gives it a rectangle and adds the component
 * to draw. The richer widgets are stacked from the simpler ones: a button is an image with a
 * button component on the same object, and a caption is a label with a translation id. The layout
 * is loaded at the first lookup and shared by the later ones.
 */
#include "content/PanelMaker.h"

#include <iterator>
#include <string>

#include "content/ContentData.h"
#include "content/ContentXml.h"
#include "localisation/UiTranslate.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLookup.h"

namespace holdfast {

namespace {
constexpr float CheckInset = 0.6f;  // share of the box the check mark covers
// Space between a toggle's box and its caption, in the units of the widget's size.
constexpr float CaptionGap = 30.0f;
constexpr float SignShare = 0.55f;  // height of a button's sign, as a share of the button's
}  // namespace

// Loads the layout on first use and keeps it, so the references handed out by look and rowAt point
// into layout_ and rely on it staying in place. If loading throws, layout_ remains empty and the
// next call tries again.
const ScreenLayout& PanelMaker::layout() {
    if (!layout_) {
        const engine::Resources* resources = scene_.services().resources;
        if (resources == nullptr) throw engine::Fault("the screens need the game's assets for their layout");
        layout_ = std::make_shared<const ScreenLayout>(ContentData::loadScreens(*resources));
    }
    return *layout_;
}

// A name the layout lacks is an error rather than a default place, so a misspelt or forgotten
// entry stops the build with the name in the message.
const WidgetLook& PanelMaker::look(const std::string& name) {
    const auto& widgets = layout().widgets;
    const auto found = widgets.find(name);
    if (found == widgets.end())
        throw ContentError("content/screens.xml: no <widget name=\"" + name + "\"> to place the screens' " +
                           name);
    return found->second;
}

glm::vec4 PanelMaker::colour(const std::string& role) {
    const auto& colours = layout().colours;
    const auto found = colours.find(role);
    if (found == colours.end())
        throw ContentError("content/screens.xml: no <colour name=\"" + role + "\"> for the screens' " + role);
    return found->second;
}

const RowLook& PanelMaker::rowAt(const std::string& name) {
    const auto& rows = layout().rows;
    const auto found = rows.find(name);
    if (found == rows.end())
        throw ContentError("content/screens.xml: no <row name=\"" + name + "\"> to lay out the screens' " +
                           name);
    return found->second;
}

PanelPlace PanelMaker::at(const std::string& name) {
    const WidgetLook& placed = look(name);
    return {placed.anchor, placed.position, placed.size};
}

float PanelMaker::fontAt(const std::string& name) {
    return look(name).fontSize;
}

// The reverse of the check in look: that one catches a widget the layout lacks, this one an entry
// that no object in the scene is named after. It therefore has to run after the screens are built,
// and an object placed by an entry must carry that entry's name. Colours and rows are not checked.
void PanelMaker::checkEveryPlaceUsed(const engine::Scene& scene, const ScreenLayout& layout) {
    for (const auto& [name, look] : layout.widgets)
        if (engine::UiLookup::find(scene, name) == nullptr)
            throw ContentError("content/screens.xml: widget '" + name + "' is not part of the screens");
}

engine::SceneObject& PanelMaker::panel(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& object = scene_.CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>().fillParent();
    return object;
}

engine::SceneObject& PanelMaker::coveringPanel(const std::string& name, engine::SceneObject& parent,
                                               glm::vec4 colour) {
    engine::SceneObject& object = panel(name, parent);
    object.AddComponent<engine::Image>().color = colour;
    return object;
}

engine::SceneObject& PanelMaker::modalPanel(const std::string& name, engine::SceneObject& parent,
                                            glm::vec4 colour) {
    engine::SceneObject& object = coveringPanel(name, parent, colour);
    object.AddComponent<engine::ModalPanel>();
    return object;
}

engine::SceneObject& PanelMaker::widget(const std::string& name, engine::SceneObject& parent,
                                        const PanelPlace& place) {
    engine::SceneObject& object = scene_.CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>().place(place.anchor, place.position, place.size);
    return object;
}

engine::Label& PanelMaker::label(const std::string& name, engine::SceneObject& parent,
                                 const PanelPlace& place, float font, std::string shown) {
    auto& made = widget(name, parent, place).AddComponent<engine::Label>();
    made.fontSize = font;
    made.text = std::move(shown);
    return made;
}

// Leaves the label's text empty and attaches the id for UiTranslate, so the words come from the
// language tables and not from the caller.
engine::Label& PanelMaker::caption(const std::string& name, engine::SceneObject& parent,
                                   const PanelPlace& place, float font, int textId) {
    engine::Label& made = label(name, parent, place, font);
    made.object().AddComponent<UiTranslate>().id = textId;
    return made;
}

engine::Text& PanelMaker::text(const std::string& name, engine::SceneObject& parent, const PanelPlace& place,
                               float font) {
    auto& made = widget(name, parent, place).AddComponent<engine::Text>();
    made.fontSize = font;
    made.color = glm::vec4(1.0f);
    return made;
}

engine::Image& PanelMaker::image(const std::string& name, engine::SceneObject& parent,
                                 const PanelPlace& place, glm::vec4 colour) {
    auto& made = widget(name, parent, place).AddComponent<engine::Image>();
    made.color = colour;
    return made;
}

engine::Image& PanelMaker::boosterIcon(const std::string& name, engine::SceneObject& parent,
                                       const PanelPlace& place, int booster) {
    // The position in this array is the booster number: 0 is boost, 1 shield, 2 hourglass. The
    // range check below follows the array's length, and it runs before anything is created, so a
    // bad number leaves no half-built icon behind.
    static constexpr const char* Pictures[] = {"boost", "shield", "hourglass"};
    if (booster < 0 || booster >= static_cast<int>(std::size(Pictures)))
        throw engine::Fault("no icon for booster " + std::to_string(booster));
    engine::Image& disc = image(name, parent, place, colour("TextPlate"));
    disc.picture = "circle";
    disc.raycastTarget = false;
    // The glyph is centred on the disc at 0.66 of its size, so a 100 by 100 icon gets a 66 by 66
    // glyph.
    engine::Image& glyph = image(name + "Glyph", disc.object(),
                                 {glm::vec2(0.5f), glm::vec2(0.0f), place.size * 0.66f}, glm::vec4(1.0f));
    glyph.picture = Pictures[booster];
    glyph.raycastTarget = false;
    return disc;
}

// The image and the button share one object, which signButton relies on when it fetches the image
// again. The ButtonFace colour is looked up only when the caller gives no face.
engine::Button& PanelMaker::plainButton(const std::string& name, engine::SceneObject& parent,
                                        const PanelPlace& place, std::optional<glm::vec4> face) {
    engine::Image& made = image(name, parent, place, face ? *face : colour("ButtonFace"));
    made.picture = ButtonPicture;
    return made.object().AddComponent<engine::Button>();
}

engine::Button& PanelMaker::button(const std::string& name, engine::SceneObject& parent,
                                   const PanelPlace& place, int textId, std::optional<glm::vec4> face) {
    engine::Button& made = plainButton(name, parent, place, face);
    // The caption's rectangle fills the button, so it follows the button's size and needs no
    // layout entry of its own.
    engine::SceneObject& captionObject = panel(name + "Label", made.object());
    captionObject.AddComponent<engine::Label>().fontSize = TextFont;
    captionObject.AddComponent<UiTranslate>().id = textId;
    return made;
}

// The sign is set directly as the label's text, with no translation id, so it stays the same in
// every language.
engine::Button& PanelMaker::signButton(const std::string& name, engine::SceneObject& parent,
                                       const PanelPlace& place, std::string sign,
                                       std::optional<glm::vec4> face, const std::string& picture) {
    engine::Button& made = plainButton(name, parent, place, face);
    // Replaces the picture plainButton has just set; the image is sure to exist because
    // plainButton puts it on this object.
    made.object().GetComponent<engine::Image>()->picture = picture;
    auto& shown = panel(name + "Label", made.object()).AddComponent<engine::Label>();
    shown.text = std::move(sign);
    // A button 100 high gets a sign of font size 55.
    shown.fontSize = place.size.y * SignShare;
    return made;
}

// The given place spans box and caption together, but its anchor and position apply to the box
// alone, a square as wide as the place is high. The caption is a child of the box and extends to
// its right. The place must be wider than its height plus CaptionGap, or no width is left for the
// caption.
engine::Toggle& PanelMaker::toggle(const std::string& name, engine::SceneObject& parent,
                                   const PanelPlace& place, int textId) {
    const PanelPlace box{place.anchor, place.position, {place.size.y, place.size.y}};
    engine::Image& boxImage = image(name, parent, box, colour("BoxFace"));
    boxImage.picture = PanelPicture;
    engine::Toggle& made = boxImage.object().AddComponent<engine::Toggle>();
    // The mark is a separate child object, which the toggle holds as its graphic. For a box of 60
    // by 60 it measures 36 by 36.
    made.graphic = &image(name + "Check", made.object(), {{0.5f, 0.5f}, {0.0f, 0.0f}, box.size * CheckInset},
                          colour("CheckFace"))
                        .object();
    made.graphic->GetComponent<engine::Image>()->picture = PanelPicture;
    // The mark lies over the middle of the box, so it must not take the pointer hits meant for the
    // toggle.
    made.graphic->GetComponent<engine::Image>()->raycastTarget = false;
    // The caption starts a little right of the box; its pivot is its own right edge.
    const float captionWidth = place.size.x - place.size.y - CaptionGap;
    // For a place of 400 by 60 the caption is 400 - 60 - 30 = 310 wide. Its right edge sits 30 +
    // 310 = 340 past the box's right edge, which puts its left edge 30 past it, and box, gap and
    // caption add up to 400 again.
    caption(name + "Caption", made.object(),
            {{1.0f, 0.5f}, {CaptionGap + captionWidth, 0.0f}, {captionWidth, place.size.y}}, TextFont, textId)
        .alignment = engine::TextAlignment::Left;
    return made;
}

engine::Label& PanelMaker::platedLabel(const std::string& name, engine::SceneObject& parent,
                                       const PanelPlace& place, float font, std::string shown) {
    engine::Label& made = label(name, parent, place, font, std::move(shown));
    made.plate = colour("TextPlate");
    return made;
}

engine::Label& PanelMaker::platedCaption(const std::string& name, engine::SceneObject& parent,
                                         const PanelPlace& place, float font, int textId) {
    engine::Label& made = caption(name, parent, place, font, textId);
    made.plate = colour("TextPlate");
    return made;
}

}  // namespace holdfast
