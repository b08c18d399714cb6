#pragma once

namespace engine {
struct Services;
}

namespace holdfast {

// The game's half of every host, whichever backend it runs on: what the game tells the services of
// itself, how its saves go, and the one reset of every process-wide static it and the engine keep.
class GameHost {
public:
    // Every static of the game back at its program-start value and the random generators unseeded,
    // as in a new process: before a scene is built and after it is gone.
    static void resetStatics();
    // The game's version into the application hooks, before the scene is built.
    static void introduce(const engine::Services& services);
    // A player's game: saves go to the writer thread, so a frame never waits on storage.
    static void saveInBackground();
    // Waits for every save in flight and brings the digest records in step: going to the
    // background, before the system may end the process.
    static void putSavesAtRest();
    // Leaving: every save at rest, and saves on the frame from then on, before the event log and
    // the preferences the saves report to go.
    static void stopSaving();
};

}  // namespace holdfast
