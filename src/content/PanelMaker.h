#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class Label;
class Scene;
class SceneObject;
class Text;
class Toggle;
}  // namespace engine

namespace holdfast {

struct RowLook;
struct ScreenLayout;
struct WidgetLook;

// Where a widget sits in its parent: anchor point, offset from it and size, in canvas units.
struct PanelPlace {
    glm::vec2 anchor;
    glm::vec2 position;
    glm::vec2 size;
};

// Makes the named widgets of the menu's screens and overlay panels (main screen, game over, first
// launch, shop, purchase pop-up, options), so that they share one look: plain objects, labels with
// fixed or translated captions, images, buttons with a caption or a sign, a toggle.
// Every object it makes carries a RectTransform, so automation finds it by name.
class PanelMaker {
public:
    static constexpr float TitleFont = 88.0f;
    static constexpr float BigFont = 64.0f;
    static constexpr float TextFont = 44.0f;
    static constexpr float SmallFont = 32.0f;
    // Built-in pictures that keep their rounded corners at any size: buttons stand on a darker lip.
    static constexpr const char* ButtonPicture = "button";
    static constexpr const char* PanelPicture = "roundedRect";

    explicit PanelMaker(engine::Scene& scene) : scene_(scene) {}

    // The place content/screens.xml gives the widget of that name; read from the scene's assets the
    // first time. A missing widget is a ContentError naming the file.
    PanelPlace at(const std::string& name);
    // The font size screens.xml gives the text of the widget of that name.
    float fontAt(const std::string& name);
    // The colour screens.xml gives that role ("ButtonFace", "Backdrop", "Ink" for dark text on light
    // faces, "TextPlate" behind light text straight over the playfield …); a missing one is a
    // ContentError naming the file.
    glm::vec4 colour(const std::string& role);
    // The row of buttons of that name in screens.xml; faults as at's.
    const RowLook& rowAt(const std::string& name);
    // Every widget screens.xml places must have been built: a name the scene lacks is a mistake in
    // the file (a ContentError naming it).
    static void checkEveryPlaceUsed(const engine::Scene& scene, const ScreenLayout& layout);

    // An object filling its parent.
    engine::SceneObject& panel(const std::string& name, engine::SceneObject& parent);
    // A full-screen panel whose backdrop takes every press that reaches it.
    engine::SceneObject& coveringPanel(const std::string& name, engine::SceneObject& parent,
                                       glm::vec4 colour);
    // A covering panel that must be answered first: while it is up nothing beneath it takes a press,
    // neither the widgets drawn before it nor the playfield.
    engine::SceneObject& modalPanel(const std::string& name, engine::SceneObject& parent, glm::vec4 colour);
    engine::SceneObject& widget(const std::string& name, engine::SceneObject& parent,
                                const PanelPlace& place);
    engine::Label& label(const std::string& name, engine::SceneObject& parent, const PanelPlace& place,
                         float font, std::string shown = {});
    // A label over the playfield, on a plate so that it reads over any world.
    engine::Label& platedLabel(const std::string& name, engine::SceneObject& parent, const PanelPlace& place,
                               float font, std::string shown = {});
    engine::Label& platedCaption(const std::string& name, engine::SceneObject& parent,
                                 const PanelPlace& place, float font, int textId);
    // A label whose text follows the language table.
    engine::Label& caption(const std::string& name, engine::SceneObject& parent, const PanelPlace& place,
                           float font, int textId);
    engine::Text& text(const std::string& name, engine::SceneObject& parent, const PanelPlace& place,
                       float font);
    engine::Image& image(const std::string& name, engine::SceneObject& parent, const PanelPlace& place,
                         glm::vec4 colour);
    // A booster's icon (0 the extraction boost, 1 the shield, 2 the slowdown) in white on a disc of
    // the text plates' colour, so that it reads over any world or face; it takes no touch.
    engine::Image& boosterIcon(const std::string& name, engine::SceneObject& parent, const PanelPlace& place,
                               int booster);
    // A button with its translated caption ("<name>Label") filling it. Without a face of its own it
    // takes the screens' ButtonFace.
    engine::Button& button(const std::string& name, engine::SceneObject& parent, const PanelPlace& place,
                           int textId, std::optional<glm::vec4> face = std::nullopt);
    // A button showing a fixed sign ("<name>Label", not translated) sized to its height, on any picture.
    engine::Button& signButton(const std::string& name, engine::SceneObject& parent, const PanelPlace& place,
                               std::string sign, std::optional<glm::vec4> face = std::nullopt,
                               const std::string& picture = ButtonPicture);
    // A button with no caption of its own; the caller puts labels on it.
    engine::Button& plainButton(const std::string& name, engine::SceneObject& parent, const PanelPlace& place,
                                std::optional<glm::vec4> face = std::nullopt);
    // A switch: its box, a check mark "<name>Check" shown while on, and a translated caption beside it.
    engine::Toggle& toggle(const std::string& name, engine::SceneObject& parent, const PanelPlace& place,
                           int textId);

private:
    const ScreenLayout& layout();
    const WidgetLook& look(const std::string& name);

    engine::Scene& scene_;
    std::shared_ptr<const ScreenLayout> layout_;
};

}  // namespace holdfast
