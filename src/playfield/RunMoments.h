#pragma once

#include <glm/vec4.hpp>

#include "platform/Component.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine

namespace holdfast {

// How the moments that decide a run look.
struct MomentLooks {
    glm::vec4 hitFlash{1.0f};                     // the screen flashes this colour when the sickle hits
    glm::vec4 clockFlash{0.1f, 0.15f, 0.3f, 0.5f};  // and this, softer, when the clock runs out
    float flashSeconds = 0.35f;
    float shakeSeconds = 0.4f;
    float shakeReach = 5.0f;  // world units the view shakes by at the hit, dying away
    float ringPulse = 0.12f;  // the shield ring's breathing, as a share of its size
};

// The feedback of a run's decisive moments, watched from the run's state and never changing it:
// the sickle's hit flashes the screen white and shakes the view (the picture only; rays and the
// game go on as before), an empty clock dims it softly; while a shield is held a ring shows at the
// finger, and when the sickle breaks it the world's spark bursts.
struct RunMoments : engine::ComponentOf<RunMoments> {
    static constexpr const char* TypeName = "RunMoments";

    MomentLooks looks;
    engine::Camera* camera = nullptr;       // shaken by the hit
    engine::Image* flash = nullptr;         // a full-screen plate, shown only while it flashes
    engine::Image* shieldRing = nullptr;    // placed at the finger while a shield is held

    void Update() override;

private:
    void onRunEnded(bool byClock);
    void onShieldBroken();
    void fadeFlash(float delta);
    void shake(float delta);
    void showShield(bool held);

    bool wasRunning_ = false;
    bool wasShielded_ = false;
    float flashLeft_ = 0.0f;
    float shakeLeft_ = 0.0f;
    float ringTime_ = 0.0f;
    glm::vec4 flashColour_{0.0f};
};

}  // namespace holdfast
