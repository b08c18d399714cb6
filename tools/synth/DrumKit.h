#pragma once

#include <cstdint>

#include "Samples.h"

namespace synth {

enum class Drum { Kick, Snare, Clap, ClosedHat, OpenHat, Shaker, Tom, Crash, Rim };

// Synthesised drum hits: pitched sweeps, filtered noise and clusters of square waves for metal.
class DrumKit {
public:
    // One hit; note sets the pitch of a tom and is ignored by the other drums.
    static Samples hit(Drum drum, double note, float velocity, std::uint32_t seed);

private:
    static Samples kick(std::uint32_t seed);
    static Samples snare(std::uint32_t seed);
    static Samples clap(std::uint32_t seed);
    static Samples hat(double decaySeconds, double lengthSeconds, std::uint32_t seed);
    static Samples shaker(std::uint32_t seed);
    static Samples tom(double note, std::uint32_t seed);
    static Samples crash(std::uint32_t seed);
    static Samples rim(std::uint32_t seed);
};

}  // namespace synth
