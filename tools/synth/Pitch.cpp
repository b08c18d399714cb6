/*
 * Converts note names to numbers and numbers to frequencies, with 69 as A4 at 440 Hz. Names are a
 * capital letter, an optional # or b and, for parse, an octave; anything else throws.
 */
#include "Pitch.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace synth {

namespace {

// Semitones above C, because octaves change at C although the table starts at A.
constexpr std::array<int, 7> kLetterSemitones = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

int letterSemitone(char letter) {
    if (letter < 'A' || letter > 'G') throw std::invalid_argument("not a note letter");
    return kLetterSemitones[static_cast<std::size_t>(letter - 'A')];
}

std::size_t accidentalLength(std::string_view name) {
    return name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 1 : 0;
}

int accidentalShift(std::string_view name) {
    if (accidentalLength(name) == 0) return 0;
    return name[1] == '#' ? 1 : -1;
}

}  // namespace

double Pitch::frequency(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

int Pitch::pitchClass(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("empty note name");
    // Adding 12 keeps Cb from going negative: 0 - 1 + 12 gives 11, the same as B.
    return (letterSemitone(name[0]) + accidentalShift(name) + 12) % 12;
}

int Pitch::parse(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("empty note name");
    const std::string_view octaveText = name.substr(1 + accidentalLength(name));
    int octave = 0;
    const auto [end, error] =
        std::from_chars(octaveText.data(), octaveText.data() + octaveText.size(), octave);
    // Comparing end with the text's end rejects leftovers such as "4x".
    if (error != std::errc() || end != octaveText.data() + octaveText.size() || octave < 0 || octave > 8) {
        throw std::invalid_argument("bad note name: " + std::string(name));
    }
    // A4 gives 12 * 5 + 9 = 69. The accidental shifts after the octave is applied, so Cb4 is 59,
    // the same as B3.
    return 12 * (octave + 1) + letterSemitone(name[0]) + accidentalShift(name);
}

}  // namespace synth
