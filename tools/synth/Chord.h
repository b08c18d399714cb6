#pragma once

#include <string_view>
#include <vector>

namespace synth {

// A chord from its symbol: root letter, optional # or b, then "", "m", "7", "m7", "maj7" or "sus4".
class Chord {
public:
    // Throws std::invalid_argument on an unknown symbol.
    static Chord parse(std::string_view symbol);

    // The root as the lowest note at or above `lowest`.
    int rootFrom(int lowest) const;

    // Every chord tone once, each placed in the octave from `lowest` up, in rising order: a close voicing
    // that moves little from chord to chord.
    std::vector<int> voicingFrom(int lowest) const;

private:
    Chord(int root, std::vector<int> intervals);

    int root_;
    std::vector<int> intervals_;
};

}  // namespace synth
