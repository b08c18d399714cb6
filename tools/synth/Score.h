#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "DrumKit.h"
#include "Patch.h"

namespace synth {

// Which version of the run music a part plays in: the plain mix or only the richer one.
enum class Layer { Core, Rich };

struct Track {
    std::string name;
    std::variant<Patch, Drum> instrument;
    float gain = 1.0f;
    Layer layer = Layer::Core;
    bool echo = false;  // sent through the piece's tempo-synced echo
};

// Positions and lengths are in beats, so the same score plays at any tempo without changing pitch.
struct Note {
    int track = 0;
    double beat = 0.0;
    double beats = 1.0;
    double pitch = 60.0;
    float velocity = 1.0f;
};

// A piece as tracks and notes, written with small text phrases.
class Score {
public:
    explicit Score(double lengthBeats);

    int addTrack(Track track);
    void add(const Note& note);

    // Adds notes written as "C5:2 E5 r:2 C4+E4+G4:4": a name (or "r" for a rest, or names joined by +
    // for a chord) and a length in steps, 1 when left out. Each note sounds for gate of its steps.
    // Returns the beat where the phrase ends; throws std::invalid_argument on a badly written phrase.
    double addPhrase(int track, double startBeat, std::string_view phrase, double beatsPerStep,
                     float velocity = 1.0f, double gate = 0.9);

    // Adds drum hits written one character per step: 'X' accent, 'x' normal, 'o' soft, anything else a rest.
    // Returns the beat where the pattern ends.
    double addPattern(int track, double startBeat, std::string_view pattern, double beatsPerStep,
                      double pitch = 60.0);

    double lengthBeats() const { return lengthBeats_; }
    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<Note>& notes() const { return notes_; }

private:
    double addPhraseToken(int track, double beat, std::string_view token, double beatsPerStep, float velocity,
                          double gate);

    double lengthBeats_;
    std::vector<Track> tracks_;
    std::vector<Note> notes_;
};

}  // namespace synth
