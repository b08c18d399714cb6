/*
 * Turns a chord symbol into a root pitch class and a list of semitone steps above it, then places
 * those tones as notes from a given lowest note upward. Parsing splits the symbol into root and
 * suffix and looks the suffix up in a fixed table.
 */
#include "Chord.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "Pitch.h"

namespace synth {

namespace {

struct Quality {
    std::string_view suffix;
    std::vector<int> intervals;
};

// The whole suffix must match, so "m" is not taken for "m7". The table is static, which keeps the
// returned reference valid.
const Quality& qualityFor(std::string_view suffix) {
    static const std::array<Quality, 6> kQualities = {{{"", {0, 4, 7}},
                                                       {"m", {0, 3, 7}},
                                                       {"7", {0, 4, 7, 10}},
                                                       {"m7", {0, 3, 7, 10}},
                                                       {"maj7", {0, 4, 7, 11}},
                                                       {"sus4", {0, 5, 7}}}};
    for (const Quality& quality : kQualities) {
        if (quality.suffix == suffix) return quality;
    }
    throw std::invalid_argument("unknown chord quality: " + std::string(suffix));
}

// The second modulo handles negative differences: for pitch class 2 and lowest 55, -53 % 12 is -5,
// which becomes 7 and gives note 62.
int noteFrom(int pitchClass, int lowest) {
    return lowest + ((pitchClass - lowest) % 12 + 12) % 12;
}

}  // namespace

Chord::Chord(int root, std::vector<int> intervals) : root_(root), intervals_(std::move(intervals)) {}

Chord Chord::parse(std::string_view symbol) {
    if (symbol.empty()) throw std::invalid_argument("empty chord symbol");
    const std::size_t rootLength = symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1;
    const int root = Pitch::pitchClass(symbol.substr(0, rootLength));
    return Chord(root, qualityFor(symbol.substr(rootLength)).intervals);
}

int Chord::rootFrom(int lowest) const {
    return noteFrom(root_, lowest);
}

// C7 from 55 gives 60, 64, 55 and 58, sorted to 55, 58, 60, 64, so the root need not be lowest.
std::vector<int> Chord::voicingFrom(int lowest) const {
    std::vector<int> notes;
    for (const int interval : intervals_) notes.push_back(noteFrom(root_ + interval, lowest));
    std::sort(notes.begin(), notes.end());
    return notes;
}

}  // namespace synth
