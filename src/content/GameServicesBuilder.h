#pragma once

namespace engine {
class Scene;
}

namespace holdfast {

// The game-service side of the scene: PlayGamesScript (which signs the player in when the scene
// starts) with GameCenterScript beside it, on the object that already carries the bridge or a new
// "GameServices", and the service's two screens drawn in the game, "AchievementsPanel" and
// "LeaderboardsPanel", which the scene's game-services client shows when asked.
class GameServicesBuilder {
public:
    static void build(engine::Scene& scene);
};

}  // namespace holdfast
