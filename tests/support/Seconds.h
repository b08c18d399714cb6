#pragma once

#include <cstdint>

#include "base/Duration.h"

namespace gametest {

// Seconds as the game's ticks, rounded to the nearest tick.
inline holdfast::Duration seconds(double s) {
    return holdfast::Duration(static_cast<std::int64_t>(s * holdfast::Duration::TicksPerSecond + 0.5));
}

}  // namespace gametest
