#pragma once

#include <string_view>
#include <vector>

#include "Chord.h"

namespace synth {

// Chords in time, written "C G Am F:2 G:2": a symbol and a length in beats, a 4/4 bar when left out.
class Progression {
public:
    struct Span {
        Chord chord;
        double beat;
        double beats;
    };

    // Throws std::invalid_argument on a badly written progression.
    explicit Progression(std::string_view text);

    const std::vector<Span>& spans() const { return spans_; }
    double lengthBeats() const;

    // The chord sounding at a beat; beats past the end wrap round, as the piece loops.
    const Chord& chordAt(double beat) const;

private:
    std::vector<Span> spans_;
};

}  // namespace synth
