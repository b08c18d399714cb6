/*
 * Composes a sixteen-bar looping piece and renders it as one clip. The constructor reads the
 * chords, adds the tracks and then writes melody, harmony and drums; tracks come first because the
 * writing methods use their numbers. Chords and melody must fill the piece exactly, or
 * construction throws. render() plays the finished score twice, once without the echoed track and
 * once with it alone, so the echo is fed by the bell only.
 */
#include "LobbyPiece.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "ClipCatalogue.h"
#include "LoopEffects.h"
#include "Mixdown.h"
#include "Sequencer.h"

namespace synth {

namespace {

constexpr int kBars = 16;
constexpr double kBarBeats = 4.0;
constexpr double kBeatsPerMinute = 90.0;
constexpr double kEighth = 0.5;
constexpr double kSixteenth = 0.25;
// Half a second at 90 beats a minute.
constexpr double kEchoBeats = 0.75;  // a dotted eighth, so the bell's repeats ripple between its notes
constexpr float kEchoFeedback = 0.4f;
constexpr float kEchoToneHz = 2500.0f;
constexpr float kEchoLevel = 0.7f;

// A chord without a number lasts a bar of four beats and ":2" means two beats, so fifteen bars
// plus the split last one give 64 beats.
constexpr std::string_view kProgression =
    "Fmaj7 Am7 Bbmaj7 C Fmaj7 Am7 Bbmaj7 C Dm7 Am7 Bbmaj7 C Dm7 Gm7 Bbmaj7 Csus4:2 C:2";

// Lengths count eighths and default to one. Each row holds 32 eighths, four bars, so an edit must
// keep its row's sum.
constexpr std::string_view kMelody =
    "A4:2 C5:2 E5:4 E5:2 D5:2 C5:4 D5:2 F5:2 A5:3 G5 G5:4 E5:2 C5:2 "
    "A4:2 C5:2 F5:4 E5:2 G5:2 C5:4 D5:3 C5 Bb4:2 A4:2 G4:6 r:2 "
    "F5:2 E5:2 D5:2 A4:2 C5:4 E5:4 D5:2 F5:2 A5:2 F5:2 G5:6 r:2 "
    "A5:3 G5 F5:2 D5:2 Bb5:3 A5 G5:2 D5:2 F5:2 D5:2 C5:2 D5:2 C5:8";

// Bass per bar: eighth-note step, interval above the root, length in eighths.
struct BassStep {
    int step;
    int interval;
    double eighths;
};
// Root, root again, fifth, then octave; the lengths 3 + 1 + 3 + 1 fill the eight eighths of a bar.
constexpr std::array<BassStep, 4> kBassBar = {{{0, 0, 3.0}, {3, 0, 1.0}, {4, 7, 3.0}, {7, 12, 1.0}}};

Patch bellPatch() {
    Patch patch;
    patch.wave = Waveform::Sine;
    patch.secondWave = Waveform::Sine;
    patch.secondRatio = 4.0f;
    patch.secondLevel = 0.4f;
    patch.secondDecay = 0.08f;
    patch.noiseLevel = 0.05f;
    patch.noiseDecay = 0.003f;
    patch.amp = {0.002f, 0.6f, 0.0f, 0.4f};
    patch.cutoffHz = 7000.0f;
    return patch;
}

Patch keysPatch() {
    Patch patch;
    patch.wave = Waveform::Sine;
    patch.secondWave = Waveform::Sine;
    patch.secondRatio = 2.0f;
    patch.secondLevel = 0.45f;
    patch.secondDecay = 0.35f;
    patch.amp = {0.006f, 1.1f, 0.3f, 0.25f};
    patch.cutoffHz = 4000.0f;
    patch.vibratoCents = 5.0f;
    patch.vibratoHz = 4.0f;
    return patch;
}

// The slow attack of 0.6 s takes about a quarter of a 2.67 s bar, so chords fade in rather than
// strike.
Patch padPatch() {
    Patch patch;
    patch.wave = Waveform::Triangle;
    patch.secondWave = Waveform::Saw;
    patch.secondDetuneCents = 10.0f;
    patch.secondLevel = 0.35f;
    patch.amp = {0.6f, 1.0f, 0.8f, 0.45f};
    patch.cutoffHz = 900.0f;
    patch.resonance = 0.6f;
    patch.vibratoCents = 5.0f;
    patch.vibratoHz = 0.3f;
    return patch;
}

Patch bassPatch() {
    Patch patch;
    patch.wave = Waveform::Sine;
    patch.secondWave = Waveform::Triangle;
    patch.secondLevel = 0.4f;
    patch.amp = {0.008f, 0.5f, 0.5f, 0.12f};
    patch.cutoffHz = 700.0f;
    return patch;
}

Track melodic(std::string name, Patch patch, float gain, bool echo = false) {
    return {std::move(name), std::move(patch), gain, Layer::Core, echo};
}

Track drum(std::string name, Drum kind, float gain) {
    return {std::move(name), kind, gain, Layer::Core, false};
}

// 64 beats at 90 a minute last 42.67 s, not a whole number of seconds, hence the rounding to the
// nearest sample.
std::size_t lengthSamples() {
    return static_cast<std::size_t>(std::llround(kBars * kBarBeats * 60.0 / kBeatsPerMinute * kSampleRate));
}

}  // namespace

LobbyPiece::LobbyPiece() : progression_(kProgression), score_(kBars * kBarBeats) {
    // Comparing doubles exactly works here because the beat counts are whole numbers.
    if (progression_.lengthBeats() != score_.lengthBeats())
        throw std::logic_error("lobby chords do not fill the piece");
    bell_ = score_.addTrack(melodic("bell", bellPatch(), 0.35f, true));
    keys_ = score_.addTrack(melodic("keys", keysPatch(), 0.09f));
    pad_ = score_.addTrack(melodic("pad", padPatch(), 0.06f));
    bass_ = score_.addTrack(melodic("bass", bassPatch(), 0.25f));
    kick_ = score_.addTrack(drum("kick", Drum::Kick, 0.4f));
    rim_ = score_.addTrack(drum("rim", Drum::Rim, 0.5f));
    shaker_ = score_.addTrack(drum("shaker", Drum::Shaker, 0.15f));
    writeMelody();
    writeHarmony();
    writeDrums();
}

void LobbyPiece::writeMelody() {
    // addPhrase returns the beat where the phrase ends, so a missing or extra eighth in kMelody is
    // caught here.
    if (score_.addPhrase(bell_, 0.0, kMelody, kEighth, 1.0f, 0.95) != score_.lengthBeats()) {
        throw std::logic_error("lobby melody does not fill the piece");
    }
}

void LobbyPiece::writeHarmony() {
    for (const Progression::Span& span : progression_.spans()) {
        for (const int note : span.chord.voicingFrom(53)) {
            // Soft syncopated comping: on the beat, then pushed onto the "and" of two.
            score_.add({keys_, span.beat, 1.4, static_cast<double>(note), 0.9f});
            // The pushed chord sounds until 3.8 beats after the span's start. In the two-beat
            // chords of the last bar it would run over the next chord.
            if (span.beats >= kBarBeats)
                score_.add({keys_, span.beat + 1.5, 2.3, static_cast<double>(note), 0.7f});
        }
        for (const int note : span.chord.voicingFrom(57)) {
            score_.add({pad_, span.beat, span.beats, static_cast<double>(note), 1.0f});
        }
    }
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * kBarBeats;
        // The chord is looked up once per bar. The split last bar still fits, since Csus4 and C
        // share their root.
        const int root = progression_.chordAt(start).rootFrom(38);
        for (const BassStep& step : kBassBar) {
            const double beat = start + step.step * kEighth;
            // Sounding for 85% of the written length leaves a small gap between notes: three
            // eighths become 1.275 beats instead of 1.5.
            score_.add({bass_, beat, step.eighths * kEighth * 0.85, static_cast<double>(root + step.interval),
                        0.9f});
        }
    }
}

void LobbyPiece::writeDrums() {
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * kBarBeats;
        // The first four bars breathe without the kick, so each pass opens gently.
        if (bar >= 4) score_.addPattern(kick_, start, "X.....x.........", kSixteenth);
        // Sixteen characters of a sixteenth each make one bar; the ninth falls on beat three.
        score_.addPattern(rim_, start, "........x.......", kSixteenth);
        score_.addPattern(shaker_, start, "o.x.o.x.o.x.o.xo", kSixteenth);
    }
}

Clip LobbyPiece::render() const {
    const std::size_t length = lengthSamples();
    Samples mix = Sequencer::renderLoop(score_, length, [](const Track& track) { return !track.echo; });
    const Samples sent = Sequencer::renderLoop(score_, length, [](const Track& track) { return track.echo; });
    // Taken as a share of the rounded loop length, 0.75 of 64 beats, so the delay stays in step
    // with the rendered loop.
    const auto echoDelay =
        static_cast<std::size_t>(kEchoBeats * static_cast<double>(length) / score_.lengthBeats());
    Mixdown::add(mix, sent);
    Mixdown::add(mix, LoopEffects::echo(sent, echoDelay, kEchoFeedback, kEchoToneHz), kEchoLevel);
    // Comes last so that the peak is measured with the echo included.
    Mixdown::normalise(mix, kPeakDb);
    return {std::string(ClipCatalogue::kMusicFolder), std::string(ClipCatalogue::kLobbyName), std::move(mix)};
}

}  // namespace synth
