#pragma once

#include <memory>
#include <string>

namespace engine {
class AnimatorController;
class Scene;
class SceneObject;
}  // namespace engine

namespace holdfast {

struct Menu;

// The menu's screens around a run: the main screen, the game-over panel, the credits, the first
// launch's consent and finger-colour panels and the overlay that blocks the playfield, with the
// menu's banner and interstitial bridges, the carousel's arrows and unlock button, and the first
// run's captions. Every widget the menu holds is named after its field and wired into it. The
// screens sit under the menu's own object, where its state machine switches them: GameUI on "Play",
// "Retry" and the tutorial, GameOverUI on "GameOver", NotGameUI on "Return".
class MenuScreensBuilder {
public:
    // Builds the screens for `menu`, whose in-game display (GameUI) must already be built under the
    // menu's object. A menu object outside `canvas` is moved into it, filling it. A menu object
    // without a state machine gets screenMachine(); one that has its own keeps it (it must switch
    // the same three panels by these names).
    static void build(engine::Scene& scene, engine::SceneObject& canvas, Menu& menu);

    // The screen state machine: states "Main", "Game", "GameOver", "Tutorial0", "Tutorial1"; every
    // state shows exactly one of NotGameUI, GameUI, GameOverUI (children of the menu's object), and
    // the two tutorial states show their caption (TutorialCaption0, TutorialCaption1) over it.
    static std::shared_ptr<const engine::AnimatorController> screenMachine();
    // The floating coin change's "Fade": it shows, rises from its resting height (the y of its place)
    // and fades out, then waits for the next.
    static std::shared_ptr<const engine::AnimatorController> coinChangeMachine(float restingHeight);
};

}  // namespace holdfast
