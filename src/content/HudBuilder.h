#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "content/ContentData.h"
#include "content/WorldBuilder.h"

namespace engine {
class Button;
class Image;
class Label;
class Scene;
class SceneObject;
}  // namespace engine

namespace holdfast {

struct BuiltLighting;
struct Menu;
struct MotorGame;

// The screen-space UI: the canvas with its event system and the menu controller with the in-game
// display a run needs, each widget named after the menu field that holds it and placed as hud.xml
// says. The menu's other screens and its state machine are built onto the same menu object
// afterwards (MenuScreensBuilder).
class HudBuilder {
public:
    // The display's parts that show a running booster.
    struct BoosterParts {
        engine::SceneObject* boostTimerIcon = nullptr;
        engine::SceneObject* slowTimerIcon = nullptr;
        engine::Image* boostGlow = nullptr;
    };

    HudBuilder(engine::Scene& scene, const ContentData& content);

    // The canvas, the event system and the menu wired to the worlds and the lighting.
    Menu& build(const std::vector<BuiltWorld>& worlds, const BuiltLighting& lighting);
    engine::SceneObject& canvas() const;
    // The in-game booster buttons spend boosters through the run controller.
    void bindBoosters(MotorGame& game) const;
    const BoosterParts& boosterParts() const { return boosterParts_; }
    // The coins that fly from the resources to the coins earned as the game-over screen counts
    // them, on the canvas above the screens built so far.
    void buildCoinFlight(const Menu& menu);
    // Every widget of hud.xml must have been built: a name the display does not have is a mistake.
    void checkEveryLookUsed() const;

private:
    // The marks that point the player at the start block and, in the guided run, at the sickle:
    // under every screen, since the start block's invitation shows on the main screen too.
    void buildGuide();
    void buildGameUI(Menu& menu, engine::SceneObject& screens);
    void buildBoosters(Menu& menu, engine::SceneObject& panel);
    // A UI object placed as hud.xml says for its name.
    engine::SceneObject& widget(const std::string& name, engine::SceneObject& parent);
    engine::SceneObject& panel(const std::string& name, engine::SceneObject& parent);
    engine::Label& label(const std::string& name, engine::SceneObject& parent);
    engine::Label& caption(const std::string& name, engine::SceneObject& parent, int textId);
    engine::Image& image(const std::string& name, engine::SceneObject& parent);
    // A picture that takes no touch: the touch goes to what lies under it.
    engine::Image& icon(const std::string& name, engine::SceneObject& parent);
    // A booster's icon on a disc beside its timer, hidden until the booster runs.
    engine::SceneObject& timerIcon(const std::string& disc, const std::string& glyph,
                                   engine::SceneObject& timer);
    engine::Button& button(const std::string& name, engine::SceneObject& parent);
    const WidgetLook& look(const std::string& name);

    engine::Scene& scene_;
    const ContentData& content_;
    engine::SceneObject* canvas_ = nullptr;
    std::array<engine::Button*, 3> boosterButtons_{};  // by booster id
    BoosterParts boosterParts_;
    std::set<std::string> used_;
};

}  // namespace holdfast
