#pragma once

namespace engine {
class Scene;
}

namespace holdfast {

// In a web page, a driver that plays with real touches asks the game where things are now, between
// two frames: window.holdfast.snapshot() in the page returns what a script's dump line would write
// (the screen's rects and points, the run, the profile, game time). Without a page it does nothing.
class PageSnapshot {
public:
    // The scene the page's questions are about from now on; nullptr once it is gone.
    static void show(const engine::Scene* scene);
};

}  // namespace holdfast
