#include "platform/sdl/FramePacer.h"

#include <cmath>

namespace engine {

double FramePacer::rateFor(int targetFrameRate, int vSyncCount, double refreshRate) {
    if (vSyncCount > 0) {
        const double refresh = refreshRate > 0.0 && std::isfinite(refreshRate) ? refreshRate : DefaultRate;
        return refresh / vSyncCount;
    }
    return targetFrameRate > 0 ? static_cast<double>(targetFrameRate) : DefaultRate;
}

void FramePacer::setRate(double framesPerSecond) {
    const double rate = framesPerSecond > 0.0 && std::isfinite(framesPerSecond) ? framesPerSecond : 0.0;
    if (rate != rate_) next_.reset();
    rate_ = rate;
}

FramePacer::Clock::duration FramePacer::wait(Clock::time_point now) {
    if (rate_ <= 0.0) return Clock::duration::zero();
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate_));
    if (!next_ || now >= *next_) {
        // On time or late: the frame starts now, the next one is due an interval later unless this one
        // only just missed its deadline (then the cadence holds).
        next_ = next_ && now - *next_ < interval ? *next_ + interval : now + interval;
        return Clock::duration::zero();
    }
    const auto ahead = *next_ - now;
    *next_ += interval;
    return ahead;
}

}  // namespace engine
