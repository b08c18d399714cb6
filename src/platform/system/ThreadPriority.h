#pragma once

namespace engine {

// The calling thread's share of a busy processor against the game's other threads.
class ThreadPriority {
public:
    // Lowers the calling thread's priority (ten steps of niceness, at most to the lowest), so that
    // where it and the main thread want the same core the main thread runs first: for work done
    // beside the display's start, which decides when the first frame shows. It cannot be raised
    // again, and threads it starts afterwards keep it. Only Linux (and so Android) lowers one thread
    // alone; elsewhere nothing changes.
    static void giveWay();
};

}  // namespace engine
