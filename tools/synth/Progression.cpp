/*
 * Turns a line of chord symbols into spans laid end to end and finds the chord at a given beat.
 * The constructor starts each span where the last one stopped and refuses an empty result, so the
 * lookups can use the last span unchecked.
 */
#include "Progression.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace synth {

namespace {

constexpr double kBarBeats = 4.0;

double parseBeats(std::string_view text) {
    double beats = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), beats);
    // The whole text must be used up, so "2x" is refused instead of being read as 2.
    if (error != std::errc() || end != text.data() + text.size() || beats <= 0.0) {
        throw std::invalid_argument("bad chord length: " + std::string(text));
    }
    return beats;
}

}  // namespace

Progression::Progression(std::string_view text) {
    double beat = 0.0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find(' ', begin), text.size());
        const std::string_view token = text.substr(begin, end - begin);
        begin = end + 1;
        if (token.empty()) continue;
        const std::size_t colon = token.find(':');
        const double beats =
            colon == std::string_view::npos ? kBarBeats : parseBeats(token.substr(colon + 1));
        spans_.push_back({Chord::parse(token.substr(0, colon)), beat, beats});
        beat += beats;
    }
    if (spans_.empty()) throw std::invalid_argument("empty progression");
}

double Progression::lengthBeats() const {
    return spans_.back().beat + spans_.back().beats;
}

const Chord& Progression::chordAt(double beat) const {
    const double length = lengthBeats();
    // Rounding down wraps negative beats too: with length 16, beat 18 gives 2 and beat -1 gives
    // 15.
    const double wrapped = beat - length * std::floor(beat / length);
    for (const Span& span : spans_) {
        if (wrapped < span.beat + span.beats) return span.chord;
    }
    return spans_.back().chord;
}

}  // namespace synth
