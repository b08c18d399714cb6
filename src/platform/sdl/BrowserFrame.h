#pragma once

namespace engine {

// In a web page the game shares the page's one thread with the browser, which draws, plays sound
// and delivers touches only while the game's code is not running. The main loop hands the thread
// back after every frame and carries on where it stopped once the browser calls it again: at the
// next animation frame (which a hidden page never gets, so the game stands still), or at once when
// frames follow game time rather than the display. Only the browser build has it.
class BrowserFrame {
public:
    static void handBack(bool paced);
};

}  // namespace engine
