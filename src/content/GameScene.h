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
    // Every static the game's components keep, back to its value at program start: what a new
    // process finds, for a second scene in the same process (restarts, tests, benchmarks).
    static void resetStatics();
};

}  // namespace holdfast
