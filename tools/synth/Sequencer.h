#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "Samples.h"
#include "Score.h"

namespace synth {

using TrackFilter = std::function<bool(const Track&)>;

// Plays a score into a signal.
class Sequencer {
public:
    // The chosen tracks over exactly lengthSamples: the score's beats are spread evenly over that length,
    // so renders of one score at several lengths keep every note at the same fraction of the piece.
    // Tails that run past the end continue at the start, as the clip loops.
    static Samples renderLoop(const Score& score, std::size_t lengthSamples, const TrackFilter& filter);

    // Every track once through at a tempo; the signal runs on until the last tail has rung out.
    static Samples renderOnce(const Score& score, double beatsPerMinute);

private:
    // Seed of a note's noise, fixed by its place in the score so each render matches the last.
    static std::uint32_t seedFor(std::size_t noteIndex);

    static Samples renderNote(const Track& track, const Note& note, double gateSeconds, std::uint32_t seed);
    using NoteSink = std::function<void(std::size_t start, const Samples& note, float gain)>;
    static void renderNotes(const Score& score, double samplesPerBeat, const TrackFilter& filter,
                            const NoteSink& sink);
};

}  // namespace synth
