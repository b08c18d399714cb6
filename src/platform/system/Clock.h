#pragma once

#include <functional>

#include "base/DateTime.h"

namespace engine {

// The device's local clock. On a device it follows the system; headless it starts at a set instant
// and advances with game time, and automation can move it.
class Clock {
public:
    // Follows the system's local time.
    Clock();
    // Starts at `start` and advances with the seconds that `gameTime` reports.
    Clock(holdfast::DateTime start, std::function<double()> gameTime);

    holdfast::DateTime now() const;
    // Moves the clock by a span (automation "clock +HOURS").
    void advance(holdfast::Duration by) { offset_ += by; }
    // Sets the clock to an instant from here on (automation "clock ISO-TIME").
    void set(holdfast::DateTime instant);

    // The host's local time, as the profile stores it (kind Local).
    static holdfast::DateTime systemNow();

private:
    bool virtual_ = false;
    holdfast::DateTime start_;
    std::function<double()> gameTime_;
    holdfast::Duration offset_;
};

}  // namespace engine
