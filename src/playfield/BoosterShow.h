#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {
class Image;
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace holdfast {

// How the boosters look while they run.
struct BoosterLooks {
    glm::vec4 boostedResources{0.5f, 1.0f, 0.4f, 1.0f};  // the pop-ups' icons while extraction is boosted
    glm::vec4 slowedBlade{0.6f, 0.85f, 1.0f, 1.0f};      // multiplies the blade's colours while slowed
    float glowPulse = 0.15f;  // the boost's glow round the block breathes by this share of its size
    // The blade's after-images, by piece name, and how much stronger they show while it is slowed,
    // so that a slowed swing leaves a longer-lasting trail.
    std::vector<std::string> trails;
    float slowedTrail = 1.0f;
};

// Shows the boosters that run, watched from the run's state and never changing it: while the
// extraction is boosted the block being held glows and its pop-ups take the boost's colour; while
// the sickle is slowed its blade turns cold; each running booster shows its icon beside its timer.
struct BoosterShow : engine::ComponentOf<BoosterShow> {
    static constexpr const char* TypeName = "BoosterShow";

    BoosterLooks looks;
    engine::SceneObject* boostTimerIcon = nullptr;  // shown beside the extraction boost's timer
    engine::SceneObject* slowTimerIcon = nullptr;   // and beside the slowdown's
    engine::Image* boostGlow = nullptr;             // placed at the finger on the held block
    std::vector<engine::Image*> popupIcons;         // the extraction pop-ups' icons

    void Update() override;
    // After the sweep's animation has set the after-images' fading for the frame.
    bool wantsAnimation() const override { return true; }
    void Animate(float delta) override;

private:
    void showGlow(bool shown);
    void tintPopups(bool boosted);
    void tintBlade(bool slowed);

    float glowTime_ = 0.0f;
    std::vector<glm::vec4> calmPopups_;
    std::map<engine::MeshRenderer*, glm::vec4> calmBlade_;  // colours before the cold, per renderer
};

}  // namespace holdfast
