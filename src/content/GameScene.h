#pragma once

namespace engine {
class Scene;
}

namespace holdfast {

// The one game scene: every object, component and wiring of the game, built from assets/content.
class GameScene {
public:
    // Builds the scene's objects before it begins; the scene's services are already in place.
    static void build(engine::Scene& scene);
};

}  // namespace holdfast
