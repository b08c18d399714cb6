#include "content/GameScene.h"

#include "audio/Sound.h"
#include "persistence/Params.h"
#include "platform/Scene.h"

namespace holdfast {

void GameScene::build(engine::Scene& scene) {
    // The boot object comes first: creation hooks run in creation order, so the profile, frame
    // pacing and preference step exist before any other object's creation looks for them. The
    // audio service follows; its music loader waits for the boot object's preferences.
    scene.CreateObject("Params").AddComponent<Params>();
    scene.CreateObject("Sound").AddComponent<Sound>();
    // The game's other objects join here as they are written.
}

}  // namespace holdfast
