#pragma once

#include <cstddef>

#include "Samples.h"

namespace synth {

// Effects for looping music: each one runs round the loop, so the start hears the end and the seam stays
// inaudible.
class LoopEffects {
public:
    // Dull and distant, as the music sounds from inside the shield bubble.
    static void muffle(Samples& loop);

    // Repeats of dry every delaySamples, each feedback times the last and darkened above toneHz; only the
    // repeats are returned, to be mixed under the dry signal.
    static Samples echo(const Samples& dry, std::size_t delaySamples, float feedback, float toneHz);

private:
    // Runs a filter over the loop after warming it on the loop's last second.
    template <typename Filter>
    static void filterRound(Samples& loop, Filter&& filter);
};

}  // namespace synth
