#include "playfield/Weapon.h"

#include "audio/Sound.h"
#include "gameplay/MotorGame.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Fault.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Random.h"

namespace holdfast {

void Weapon::PlaySound() {
    if (SweepSounds.empty()) throw engine::Fault("hazard '" + object().name + "' has no sweep sounds");
    engine::Random random;  // a fresh generator for every sweep
    const int i = random.Next(static_cast<int>(SweepSounds.size()));
    Sound::PlaySound1(SweepSounds[static_cast<std::size_t>(i)]);
}

void Weapon::PlayWindUp() {
    if (WindUpSound.empty()) return;
    Sound::Play2(WindUpSound, alarmed() ? alarmPitch : 1.0f);
}

bool Weapon::alarmed() const {
    const MotorGame* game = MotorGame::Instance;
    if (game == nullptr || !game->started) return false;
    return game->currentEvent == GameEvent::WeaponSpeed ||
           (alarmFromScore > 0 && game->score >= alarmFromScore);
}

void Weapon::Update() {
    if (edge != nullptr) edge->color = alarmed() ? alarmEdge : calmEdge;
}

const engine::OperationTable& Weapon::operations() const {
    static const engine::OperationTable table = engine::OperationsOf<Weapon>()
                                                    .op("PlaySound", &Weapon::PlaySound)
                                                    .op("PlayWindUp", &Weapon::PlayWindUp);
    return table;
}

}  // namespace holdfast
