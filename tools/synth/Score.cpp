/*
 * Collects tracks and notes, and turns text phrases and drum patterns into notes. Both writers
 * move a beat cursor forward and return it, so one call's result can be the next call's start.
 * Their notes go through add, which checks the track index, so a track must be added before its
 * notes.
 */
#include "Score.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "Pitch.h"

namespace synth {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    // A missing separator gives npos, which is clamped to the end of the text; begin then moves
    // one past it and ends the loop. Empty parts are dropped, so doubled spaces do no harm.
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find(separator, begin), text.size());
        if (end > begin) parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

double parseSteps(std::string_view text) {
    double steps = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
    if (error != std::errc() || end != text.data() + text.size() || steps <= 0.0) {
        throw std::invalid_argument("bad step count: " + std::string(text));
    }
    return steps;
}

float patternVelocity(char symbol) {
    switch (symbol) {
        case 'X':
            return 1.0f;
        case 'x':
            return 0.75f;
        case 'o':
            return 0.45f;
        default:
            return 0.0f;
    }
}

}  // namespace

Score::Score(double lengthBeats) : lengthBeats_(lengthBeats) {
    // Written as a negation so that NaN is refused as well.
    if (!(lengthBeats > 0.0)) throw std::invalid_argument("a score needs a positive length");
}

int Score::addTrack(Track track) {
    tracks_.push_back(std::move(track));
    return static_cast<int>(tracks_.size()) - 1;
}

void Score::add(const Note& note) {
    if (note.track < 0 || note.track >= static_cast<int>(tracks_.size())) {
        throw std::invalid_argument("note on a track that does not exist");
    }
    notes_.push_back(note);
}

double Score::addPhrase(int track, double startBeat, std::string_view phrase, double beatsPerStep,
                        float velocity, double gate) {
    double beat = startBeat;
    for (const std::string_view token : split(phrase, ' ')) {
        beat = addPhraseToken(track, beat, token, beatsPerStep, velocity, gate);
    }
    return beat;
}

double Score::addPhraseToken(int track, double beat, std::string_view token, double beatsPerStep,
                             float velocity, double gate) {
    const std::size_t colon = token.find(':');
    const std::string_view names = token.substr(0, colon);
    const double steps = colon == std::string_view::npos ? 1.0 : parseSteps(token.substr(colon + 1));
    // The gate shortens the sound but not the cursor's move: "C4+E4:4" at 0.5 beats per step and
    // gate 0.9 adds two notes of 1.8 beats, both at the same beat, and returns 2 beats later.
    const double length = steps * beatsPerStep;
    if (names != "r") {
        for (const std::string_view name : split(names, '+')) {
            add({track, beat, length * gate, static_cast<double>(Pitch::parse(name)), velocity});
        }
    }
    return beat + length;
}

double Score::addPattern(int track, double startBeat, std::string_view pattern, double beatsPerStep,
                         double pitch) {
    double beat = startBeat;
    for (const char symbol : pattern) {
        const float velocity = patternVelocity(symbol);
        if (velocity > 0.0f) add({track, beat, beatsPerStep, pitch, velocity});
        // Rests move the cursor too, so a pattern's length depends only on its character count.
        beat += beatsPerStep;
    }
    return beat;
}

}  // namespace synth
