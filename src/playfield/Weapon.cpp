/*
 * Gives the hazard its sounds and its edge colour. The two sound methods are registered as
 * operations callable by name, while Update refreshes the colour and the stereo position. Both the
 * colour and the wind-up's pitch ask alarmed(), so the two warnings agree.
 */
#include "playfield/Weapon.h"

#include <algorithm>

#include "audio/Sound.h"
#include "gameplay/MotorGame.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/system/Random.h"

namespace holdfast {

void Weapon::PlaySound() {
    // Stops an empty list before a random index is drawn and used on it.
    if (SweepSounds.empty()) throw engine::Fault("hazard '" + object().name + "' has no sweep sounds");
    engine::Random random;  // a fresh generator for every sweep
    const int i = random.Next(static_cast<int>(SweepSounds.size()));
    Sound::PlayHazard(SweepSounds[static_cast<std::size_t>(i)]);
}

void Weapon::PlayWindUp() {
    if (WindUpSound.empty()) return;
    Sound::Play2(WindUpSound, alarmed() ? alarmPitch : 1.0f);
}

bool Weapon::alarmed() const {
    const MotorGame* game = MotorGame::Instance;
    if (game == nullptr || !game->started) return false;
    // A threshold of zero or less switches the score test off; with 100, a score of exactly 100
    // already counts.
    return game->currentEvent == GameEvent::WeaponSpeed ||
           (alarmFromScore > 0 && game->score >= alarmFromScore);
}

void Weapon::Update() {
    if (edge != nullptr) edge->color = alarmed() ? alarmEdge : calmEdge;
    panToBlade();
}

// Left edge of the screen is the left speaker, right edge the right one; beyond them, all the way.
void Weapon::panToBlade() const {
    const MotorGame* game = MotorGame::Instance;
    const engine::Input* input = scene().services().input;
    if (game == nullptr || game->Cam == nullptr || input == nullptr) return;
    const glm::vec2 screen = input->screenSize();
    // Guards the division below against a zero width, and rejects NaN too.
    if (!(screen.x > 0.0f)) return;
    const glm::vec3 at = game->Cam->WorldToScreenPoint(object().position(), screen);
    if (!(at.z > 0.0f)) return;  // behind the eye: no side to put it on
    // Maps the width to -1 through 1: on a screen 1000 pixels wide, x = 250 gives -0.5 and x =
    // 1200 is held at 1.
    Sound::PanHazard(std::clamp(at.x / screen.x * 2.0f - 1.0f, -1.0f, 1.0f));
}

const engine::OperationTable& Weapon::operations() const {
    static const engine::OperationTable table = engine::OperationsOf<Weapon>()
                                                    .op("PlaySound", &Weapon::PlaySound)
                                                    .op("PlayWindUp", &Weapon::PlayWindUp);
    return table;
}

}  // namespace holdfast
