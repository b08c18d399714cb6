#pragma once

namespace engine {
class Scene;
}

namespace holdfast {

// What the game tells the web page it runs in, and answers it. Without a page it does nothing.
class BrowserPage {
public:
    // The scene the page's questions are about from now on; nullptr once it is gone. A driver that
    // plays with real touches asks, between two frames, window.holdfast.snapshot(): what a script's
    // dump line would write (the screen's rects and points, the run, the profile, game time).
    static void show(const engine::Scene* scene);
    // From now on a save of the profile is durable only once the page has synced it into the
    // browser's storage (where the page keeps the data folder there), and the page hears of every
    // durable save (a driver waits for one before it reloads the page).
    static void keepSaves();
};

}  // namespace holdfast
