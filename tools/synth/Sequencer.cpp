/*
 * Renders each chosen note of a score separately and hands it to a sink that mixes it into the
 * output. The two public renders differ in how they set samples per beat and in what their sink
 * does with a tail: the loop keeps a fixed length, while the single pass grows the buffer.
 */
#include "Sequencer.h"

#include <cmath>
#include <type_traits>

#include "DrumKit.h"
#include "Mixdown.h"
#include "Voice.h"

namespace synth {

Samples Sequencer::renderLoop(const Score& score, std::size_t lengthSamples, const TrackFilter& filter) {
    Samples out(lengthSamples, 0.0f);
    const double samplesPerBeat = static_cast<double>(lengthSamples) / score.lengthBeats();
    renderNotes(score, samplesPerBeat, filter, [&out](std::size_t start, const Samples& note, float gain) {
        Mixdown::mixInto(out, note, start, true, gain);
    });
    return out;
}

Samples Sequencer::renderOnce(const Score& score, double beatsPerMinute) {
    // At 120 beats per minute this is 24000 * 60 / 120 = 12000 samples.
    const double samplesPerBeat = kSampleRate * 60.0 / beatsPerMinute;
    Samples out(static_cast<std::size_t>(score.lengthBeats() * samplesPerBeat), 0.0f);
    const auto everyTrack = [](const Track&) { return true; };
    renderNotes(score, samplesPerBeat, everyTrack,
                [&out](std::size_t start, const Samples& note, float gain) {
                    if (start + note.size() > out.size()) out.resize(start + note.size(), 0.0f);
                    Mixdown::mixInto(out, note, start, false, gain);
                });
    return out;
}

std::uint32_t Sequencer::seedFor(std::size_t noteIndex) {
    // Adding one keeps the first note from getting seed 0. The multiplier is odd, so notes still
    // get different seeds after the cut to 32 bits.
    return static_cast<std::uint32_t>((noteIndex + 1) * 2654435761u);
}

void Sequencer::renderNotes(const Score& score, double samplesPerBeat, const TrackFilter& filter,
                            const NoteSink& sink) {
    const auto& notes = score.notes();
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Note& note = notes[i];
        const Track& track = score.tracks()[static_cast<std::size_t>(note.track)];
        // Skipped notes still use up their index, so a note keeps its seed whichever tracks are
        // chosen. A negative beat could not be turned into an unsigned start.
        if (!filter(track) || note.beat < 0.0) continue;
        const double gateSeconds = note.beats * samplesPerBeat / kSampleRate;
        // Rounded from the note's own beat, not added up from note to note, so rounding errors do
        // not build up.
        const auto start = static_cast<std::size_t>(std::llround(note.beat * samplesPerBeat));
        sink(start, renderNote(track, note, gateSeconds, seedFor(i)), track.gain);
    }
}

Samples Sequencer::renderNote(const Track& track, const Note& note, double gateSeconds, std::uint32_t seed) {
    return std::visit(
        [&](const auto& instrument) {
            using Instrument = std::decay_t<decltype(instrument)>;
            // Drum hits take no gate time, so a drum note's length in beats has no effect.
            if constexpr (std::is_same_v<Instrument, Drum>) {
                return DrumKit::hit(instrument, note.pitch, note.velocity, seed);
            } else {
                return Voice(instrument, note.pitch, note.velocity, seed).render(gateSeconds);
            }
        },
        track.instrument);
}

}  // namespace synth
