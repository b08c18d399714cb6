#pragma once

namespace engine {
class Component;
class Scene;
class SceneObject;
}  // namespace engine

namespace holdfast {

struct OverlayPanels;
struct Params;
struct PlayGamesScript;

// The options panel ("OptionsPanel", with the Options component), wired into the menu: the sound,
// music and vibration switches (BtnSound, BtnMusic, BtnVibrate) with their muted markers
// (SoundMuted, MusicMuted, VibrateMuted, shown while a setting is off), the credits, leaderboard
// and achievements buttons, the privacy-policy and licence-terms pages, the consent toggle
// (togglePrivacyPolicy, recorded by the boot object's PrivacyPolicyChanged), the version label
// (VersionLabel) and the close button (BtnQuitOptions). It starts hidden.
class OptionsScreenBuilder {
public:
    // Builds the panel under `canvas`, drawn over what the canvas holds so far, into the menu's
    // panels; its buttons call the operations of `menu`. The credits open from this panel, so the
    // credits panel (_Credits) moves to the canvas's top to draw over it. `boot` records the
    // consent; `gameServices` shows the achievements.
    static void build(engine::Scene& scene, engine::SceneObject& canvas, engine::Component& menu,
                      OverlayPanels& panels, Params& boot, PlayGamesScript& gameServices);
};

}  // namespace holdfast
