#include "content/GameScene.h"

#include "platform/Scene.h"

namespace holdfast {

void GameScene::build(engine::Scene& scene) {
    // The game's objects join here as they are written; until then the scene is empty.
    (void)scene;
}

}  // namespace holdfast
