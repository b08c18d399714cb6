#pragma once

#include "platform/scene/Component.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace holdfast {

// Points the player at what to do, watched from the run's state and never changing it: while the
// start block of the shown world waits for a press (no run, no panel over the playfield, no finger
// down) a ring breathes round it and a hand taps at it; in the guided first run, the first time the
// sickle comes into view, a red ring follows the blade and a caption says to lift the finger.
struct RunGuide : engine::ComponentOf<RunGuide> {
    static constexpr const char* TypeName = "RunGuide";
    static constexpr float WarningSeconds = 2.5f;  // how long the sickle's caption stays

    engine::Image* startRing = nullptr;            // round the start block
    engine::Image* hand = nullptr;                 // tapping at it, its fingertip on the block
    engine::Image* sickleRing = nullptr;           // round the blade while the caption shows
    engine::SceneObject* sickleWarning = nullptr;  // the caption

    void Update() override;

private:
    void invite(bool shown, float delta);
    void warn(bool running, float delta);

    float inviteTime_ = 0.0f;
    bool guidedRun_ = false;  // the run under way began as the guided first run
    bool sickleExplained_ = false;
    float warningLeft_ = 0.0f;
    bool wasRunning_ = false;
};

}  // namespace holdfast
