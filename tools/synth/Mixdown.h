#pragma once

#include <cstddef>

#include "Samples.h"

namespace synth {

// Mixing, measuring and finishing whole signals.
class Mixdown {
public:
    // Adds part into out from start on; with wrap, whatever runs past the end continues at the start.
    static void mixInto(Samples& out, const Samples& part, std::size_t start, bool wrap, float gain = 1.0f);

    // Adds other, sample for sample, over the shorter of the two lengths.
    static void add(Samples& out, const Samples& other, float gain = 1.0f);

    static float peak(const Samples& signal);
    static float rms(const Samples& signal);
    static void scale(Samples& signal, float gain);

    // Scales so the loudest sample sits at peakDb; a silent signal is left alone.
    static void normalise(Samples& signal, float peakDb);

    // Drops the end of a one-shot once it stays more than belowPeakDb under the clip's peak.
    static void trimTail(Samples& signal, float belowPeakDb);

    // Linear fades at both ends so a one-shot never starts or stops with a click.
    static void fadeEdges(Samples& signal, double fadeInSeconds, double fadeOutSeconds);

    static float dbToGain(float db);
    static float gainToDb(float gain);
};

}  // namespace synth
