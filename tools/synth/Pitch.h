#pragma once

#include <string_view>

namespace synth {

// Note names ("C4", "F#5", "Bb3") and their frequencies; C4 is 60 and A4 (440 Hz) is 69.
class Pitch {
public:
    static double frequency(double note);

    // Throws std::invalid_argument on anything that is not a letter, an optional # or b, and an octave.
    static int parse(std::string_view name);

    // Semitones above C of a letter and accidental ("C" 0 … "B" 11); throws like parse.
    static int pitchClass(std::string_view name);
};

}  // namespace synth
