#pragma once

namespace holdfast {

// A request from outside to end (SIGTERM, or SIGINT from a terminal): the frame loops stop at the
// next frame and the game leaves the way it always does, saves finished.
class TerminationSignal {
public:
    // Catches both signals from here on.
    static void install();
    static bool requested();
    // The signal that asked, 0 if none.
    static int signal();
    // Forgets a request (tests).
    static void clear();
};

}  // namespace holdfast
