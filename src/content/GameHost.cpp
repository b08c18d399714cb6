/*
 * Passes a host's steps on to the scene, the random generators and Params, and keeps no state
 * itself.
 */
#include "content/GameHost.h"

#include <optional>

#include "content/GameScene.h"
#include "persistence/Params.h"
#include "platform/scene/Services.h"
#include "platform/system/Application.h"
#include "platform/system/Random.h"

namespace holdfast {

void GameHost::resetStatics() {
    GameScene::resetStatics();
    engine::Random::setProcessSeed(std::nullopt);
}

void GameHost::introduce(const engine::Services& services) {
    if (services.application) services.application->setVersion(HOLDFAST_VERSION);
}

void GameHost::saveInBackground() {
    Params::useBackgroundSaves(true);
}

void GameHost::putSavesAtRest() {
    Params::putSavesAtRest();
}

void GameHost::stopSaving() {
    // Saves in flight are finished first, while background saving is still on; only then is it
    // switched off.
    Params::putSavesAtRest();
    Params::useBackgroundSaves(false);
}

}  // namespace holdfast
