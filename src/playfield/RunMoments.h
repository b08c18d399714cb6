#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {
class Camera;
class Image;
class SceneObject;
}  // namespace engine

namespace holdfast {

// How the moments that decide a run look.
struct MomentLooks {
    glm::vec4 hitFlash{1.0f};                       // the screen flashes this colour when the sickle hits
    glm::vec4 clockFlash{0.1f, 0.15f, 0.3f, 0.5f};  // and this, softer, when the clock runs out
    float flashSeconds = 0.35f;
    float shakeSeconds = 0.4f;
    float shakeReach = 5.0f;  // world units the view shakes by at the hit, dying away
    float ringPulse = 0.12f;  // the shield ring's breathing, as a share of its size
    // The clock's bar turns from its own colour to this as it empties (from half full), and in its
    // last seconds it pulses and ticks once a second.
    glm::vec4 clockAlarm{1.0f, 0.3f, 0.2f, 1.0f};
    float clockWarnSeconds = 3.0f;
    std::string tickSound;
    // The playfield's border while an event runs, by event (fast sickle, fast clock, invincible,
    // five-fold extraction), and the sound when one starts or ends.
    std::array<glm::vec4, 4> eventBorders{};
    std::string eventSound;
};

// The feedback of a run's decisive moments, watched from the run's state and never changing it:
// the sickle's hit flashes the screen white and shakes the view (the picture only; rays and the
// game go on as before), an empty clock dims it softly; while a shield is held a ring shows at the
// finger, and when the sickle breaks it the world's spark bursts.
struct RunMoments : engine::ComponentOf<RunMoments> {
    static constexpr const char* TypeName = "RunMoments";

    MomentLooks looks;
    engine::Camera* camera = nullptr;            // shaken by the hit
    engine::Image* flash = nullptr;              // a full-screen plate, shown only while it flashes
    engine::Image* shieldRing = nullptr;         // placed at the finger while a shield is held
    engine::Image* clock = nullptr;              // the clock's bar, recoloured as it runs low
    engine::SceneObject* eventBorder = nullptr;  // its children are the border's strips
    std::vector<engine::Image*> sparks;          // thrown out from the finger at each extraction

    void Update() override;

private:
    void onRunEnded(bool byClock);
    void onShieldBroken();
    void fadeFlash(float delta);
    void shake(float delta);
    void showShield(bool held);
    void showClock(bool running, float delta);
    void showEvent(int event, float delta);
    void burstSparks();
    void moveSparks(float delta);

    bool wasRunning_ = false;
    bool wasShielded_ = false;
    float flashLeft_ = 0.0f;
    float shakeLeft_ = 0.0f;
    float ringTime_ = 0.0f;
    glm::vec4 flashColour_{0.0f};
    glm::vec4 calmClock_{-1.0f};
    int lastTickSecond_ = -1;
    float clockTime_ = 0.0f;
    int lastEvent_ = 0;
    float eventTime_ = 0.0f;
    int lastPopup_ = 0;
    struct Spark {
        glm::vec2 at{0.0f}, velocity{0.0f};
        float life = 0.0f;
    };
    std::vector<Spark> sparkStates_;
    int nextSpark_ = 0;
};

}  // namespace holdfast
