#pragma once

#include <cstdint>
#include <vector>

#include "Clip.h"

namespace synth {

// Every sound effect the game plays, each built to read at once on a phone speaker.
class EffectBank {
public:
    // The effect clips in catalogue order, peak-normalised with click-free edges.
    static std::vector<Clip> renderAll();

private:
    // A whoosh of the sickle through the air: a band of noise that swells and rises as the blade passes.
    struct Sweep {
        double seconds;
        double peakAt;  // fraction of the clip where the blade is closest
        float lowHz;
        float highHz;
        float q;
        std::uint32_t seed;
    };

    static Samples uiClick();
    static Samples uiOk();
    static Samples powerUp();
    static Samples pop();
    static Samples shieldClang();
    static Samples sickleHit();
    static Samples gameOver();
    static Samples coinJingle();
    static Samples coinShower();
    static Samples fanfare();
    static Samples sweep(const Sweep& shape);
    static Samples windUp();
    static Samples clockTick();
    static Samples eventChime();
};

}  // namespace synth
