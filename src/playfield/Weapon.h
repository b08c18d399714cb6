#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace engine {
class MeshRenderer;
}

namespace holdfast {

// The sweeping hazard's sound and warning: its sweep animation asks for one of the sweep sounds as
// it swings and for the wind-up as it sets off; while the hazard is faster than at a run's start
// (the fast-hazard event, or the score past the first pace step) its edge and wind-up say so. Its
// sounds play on the hazard's channel, which follows the blade across the screen from one speaker
// to the other.
struct Weapon : engine::ComponentOf<Weapon> {
    static constexpr const char* TypeName = "Weapon";

    std::vector<std::shared_ptr<const engine::AudioClip>> SweepSounds;
    std::string WindUpSound;                      // effect clip played as the blade sets off
    engine::MeshRenderer* edge = nullptr;         // the blade's ground edge, recoloured when alarmed
    glm::vec4 calmEdge{1.0f};                     // its colour at the run's own pace
    glm::vec4 alarmEdge{1.0f, 0.3f, 0.2f, 1.0f};  // and while the hazard is faster
    float alarmPitch = 1.0f;                      // the wind-up's playback rate while alarmed
    std::int64_t alarmFromScore = 0;              // from this score on the hazard counts as faster

    // Plays one sweep sound, chosen uniformly, on the hazard's channel; none to choose is a fault.
    void PlaySound();
    // Plays the wind-up on its own pitched channel, higher while alarmed.
    void PlayWindUp();
    // Keeps the edge's colour on the hazard's state and its sounds where the blade is on screen.
    void Update() override;

    // Whether the run's hazard is faster than at its start right now.
    bool alarmed() const;

    const engine::OperationTable& operations() const override;

private:
    void panToBlade() const;
};

}  // namespace holdfast
