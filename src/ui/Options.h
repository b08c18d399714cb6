#pragma once

#include "platform/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace holdfast {

struct Params;

// The options panel: sound, music and vibration switches, each with a marker over it that is shown
// while its setting is off. The settings belong to the boot object (Params); the panel flips them
// and keeps the markers in step.
struct Options : engine::ComponentOf<Options> {
    static constexpr const char* TypeName = "Options";

    engine::SceneObject* SoundMuted = nullptr;    // shown while sound effects are off
    engine::SceneObject* MusicMuted = nullptr;    // shown while music is off
    engine::SceneObject* VibrateMuted = nullptr;  // shown while vibration is off
    bool loaded = false;                          // the markers have followed the settings once

    // While the panel is open: once the stored settings are applied, the markers follow them once.
    void FixedUpdate() override;

    // The three switches.
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibrate();
    // The panel's close button: closes it through the menu.
    void QuitOptions();
    // Notes the credits button in the debug log; the menu opens the credits.
    void ShowCredits();

    void remap(const engine::CloneMap& map) override;
    const engine::OperationTable& operations() const override;

private:
    static Params& bootObject();
};

}  // namespace holdfast
