#pragma once

namespace engine {
class Component;
class Scene;
}  // namespace engine

namespace holdfast {

struct GameOverScreen;

// The advertising side of the scene: the menu's banner and interstitial bridges on the menu's own
// object, a rewarded advertisement on the game-over retry button (whose click first names the
// "Revive" reward), and the views of the local advertising client, each on a canvas of its own
// above the game's: the banner strip along the bottom ("AdBanner") and the full-screen
// advertisement ("AdOverlay") with its countdown ("AdCountdown") and close button ("BtnAdClose").
class AdvertisingBuilder {
public:
    static constexpr int BannerSortOrder = 150;   // over the game and its service screens
    static constexpr int OverlaySortOrder = 200;  // over everything, the banner included

    // The bridges go onto the object of `menu`; the game-over screen must already have its retry
    // button (GameOverRetry).
    static void build(engine::Scene& scene, engine::Component& menu, const GameOverScreen& gameOver);
};

}  // namespace holdfast
