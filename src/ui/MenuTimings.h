#pragma once

#include <cstdint>

#include "base/Duration.h"

namespace holdfast {

// The pace of the screens around a run, from content/screens.xml: the game-over screen's retry
// offer and the short loading bar on a change of world. The values here are what a menu built
// without the content file uses.
struct MenuTimings {
    Duration retryOffer = Duration::fromSeconds(5);  // how long the retry stays on offer
    float retryStepSeconds = 0.05f;                  // the offer's gauge steps once per this much game time
    Duration retryStep = Duration::fromMilliseconds(50);  // the same step, spent from the offer
    std::int32_t loadingSteps = 20;                       // the loading bar fills in this many equal steps
    float loadingStepSeconds = 0.01f;                     // this much game time apart
};

}  // namespace holdfast
