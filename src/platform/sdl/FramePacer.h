#pragma once

#include <chrono>
#include <optional>

namespace engine {

// Holds the main loop to a frame rate by telling it how long to sleep when it is ahead, so that the
// game does not spin a core. It keeps a cadence of deadlines; after a late frame it starts a new one
// instead of rushing to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double DefaultRate = 60.0;  // when the game leaves the frame rate to the platform

    // The rate the loop should keep for the application's settings: with vertical sync, the display's
    // refresh divided by the sync count (a working sync blocks in the swap, so the pacer then never
    // sleeps; one that does nothing, as with off-screen drivers, still gets paced); without, the target
    // frame rate, or DefaultRate when the game set none. refreshRate 0 means unknown (60 assumed).
    static double rateFor(int targetFrameRate, int vSyncCount, double refreshRate);

    // Frames per second to hold; 0 or less stops pacing.
    void setRate(double framesPerSecond);
    double rate() const { return rate_; }
    // How long to wait before the frame that would start at `now`.
    Clock::duration wait(Clock::time_point now);

private:
    double rate_ = 0.0;
    std::optional<Clock::time_point> next_;
};

}  // namespace engine
