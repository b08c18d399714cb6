/*
 * Composes a 32-bar loop once as notes in a score and renders it as a set of mixes. The
 * constructor checks the chords against the piece length, adds the tracks and only then writes the
 * notes, which name their track by the number addTrack returned. Rendering just reads the score: a
 * loop length yields a core and a rich stem, and a variant is mixed from the stems of its length.
 * Tempo is not stored anywhere; it follows from fitting the same 128 beats into the requested
 * number of samples.
 */
#include "MusicPiece.h"

#include <algorithm>
#include <array>
#include <future>
#include <map>
#include <stdexcept>
#include <string_view>

#include "ClipCatalogue.h"
#include "LoopEffects.h"
#include "Mixdown.h"
#include "Sequencer.h"

namespace synth {

namespace {

// Bars are counted from 0 in the code but from 1 in the comments on the phrases. The section tests
// below hold fixed bar numbers, so changing this count means changing them and the phrases too.
constexpr int kBars = 32;
constexpr double kBarBeats = 4.0;
constexpr double kEighth = 0.5;
constexpr double kSixteenth = 0.25;
constexpr float kMuffledLoudness = 0.8f;  // through the bubble the music sits a little further back
constexpr double kEchoBeats = 0.75;       // a dotted eighth: the repeats fall between the melody's notes
constexpr float kEchoFeedback = 0.3f;
constexpr float kEchoToneHz = 3000.0f;
// Applied on top of the feedback, so the first repeat sits at 0.3 * 0.8 = 0.24 of the dry note
// before darkening.
constexpr float kEchoLevel = 0.8f;

// Four sections of eight bars: the hook, the hook answered, a calmer half-time bridge and the chorus.
constexpr std::string_view kProgression =
    "C G Am F C G Am F:2 G:2 "
    "C G Am F C G Am F:2 G:2 "
    "Am F C G Am F G G "
    "F G Em Am F G C G";

// Lengths count eighths, and a note without a number lasts one. The hook adds up to 32 eighths,
// which is four bars.
constexpr std::string_view kHook =
    "C5 E5 G5:2 A5 G5 E5:2 D5 G5 B5:2 A5 G5 D5:2 C5 E5 A5:2 B5 A5 E5 C6 A5:3 G5 F5:2 E5:2 ";

// Played back to back, the phrases must total 256 eighths, or 128 beats; writeMelodies throws
// otherwise. A change to one note's length therefore has to be made up elsewhere, preferably in
// the same bar so the melody stays on its chords.
constexpr std::array<std::string_view, 5> kLead = {
    kHook,  // bars 1-4
    // bars 5-8: the hook climbs, then turns towards the dominant
    "C5 E5 G5:2 A5 G5 E5:2 D5 G5 B5:2 D6:2 B5:2 C6:2 B5 A5 G5:2 E5:2 F5:2 E5 F5 G5:4 ",
    kHook,  // bars 9-12
    // bars 13-16: the answer reaches high C and hands over to the bridge
    "E5 G5 C6:2 D6 C6 G5:2 B5 A5 G5:2 D5:2 G5:2 A5:2 C6:2 B5 A5 G5 E5 F5:2 A5:2 G5:3 r ",
    // bars 17-24, the bridge, lower and longer, ending on a run up; bars 25-32, the chorus, high and bright
    "E5:3 D5 C5:2 D5:2 C5:3 A4 C5:2 F5:2 E5:3 D5 C5:2 G4:2 B4:2 D5:2 G5:4 "
    "E5:3 D5 C5:2 D5:2 C5:3 A4 C5:2 F5:2 G5:3 F5 E5:2 D5:2 D5 E5 F5 G5 A5 B5 C6 D6 "
    "A5 C6 F6:2 E6 C6 A5:2 B5 D6 G6:2 F6 D6 B5:2 G5 B5 E6:2 D6 B5 G5:2 A5:2 C6:2 E6:2 C6:2 "
    "F6:3 E6 D6:2 C6:2 D6:3 C6 B5:2 G5:2 C6:2 G5 E5 C6:2 E6:2 D6:2 B5:2 G5:2 F5 D5"};

// Under the hook a 3-3-2 arpeggio, over the bridge high bell answers, under the chorus the arpeggio again.
constexpr std::string_view kCounterArpeggio =
    "E4:3 G4:3 C5:2 D4:3 G4:3 B4:2 E4:3 A4:3 C5:2 F4:3 A4:3 C5:2 "
    "E4:3 G4:3 C5:2 D4:3 G4:3 B4:2 E4:3 A4:3 C5:2 F4:3 A4 B4:2 D5:2 ";
// Covers bars 17-24 in 64 eighths. The closing rest leaves the second half of the build-up bar to
// the lead's run.
constexpr std::string_view kCounterBridge = "C6:8 A5:8 G5:8 B5:4 D6:4 C6:8 A5:4 C6:4 B5:8 B5:4 r:4 ";
constexpr std::string_view kCounterChorus =
    "F4:3 A4:3 C5:2 G4:3 B4:3 D5:2 E4:3 G4:3 B4:2 E4:3 A4:3 C5:2 "
    "F4:3 A4:3 C5:2 G4:3 B4:3 D5:2 E4:3 G4:3 C5:2 D4:3 G4:3 B4:2";

// Semitones added to the chord's root on each eighth of a bar: 12 is an octave up and 7 a fifth.
constexpr std::array<int, 8> kBounceBass = {0, 0, 12, 0, 0, 12, 0, 12};
constexpr std::array<int, 8> kBridgeBass = {0, 0, 0, 0, 0, 0, 12, 7};
constexpr std::array<int, 8> kDriveBass = {0, 0, 0, 0, 0, 0, 0, 0};

// Stops before bar 23, which belongs to the build-up, so the bridge, build-up and chorus tests
// never hold for the same bar.
bool isBridge(int bar) {
    return bar >= 16 && bar < 23;
}
bool isBuildUp(int bar) {
    return bar == 23;
}
bool isChorus(int bar) {
    return bar >= 24;
}
// The last bar of each section except the bridge, whose last bar is the build-up.
bool isFill(int bar) {
    return bar == 7 || bar == 15 || bar == 31;
}
bool startsSection(int bar) {
    return bar % 8 == 0;
}
double barStart(int bar) {
    return bar * kBarBeats;
}

// The note starts 0.4 semitones flat and slides up within a few hundredths of a second, and the
// vibrato needs 0.25 s to come in fully, so short notes stay nearly straight.
Patch leadPatch() {
    Patch patch;
    patch.wave = Waveform::Pulse;
    patch.pulseWidth = 0.3f;
    patch.secondWave = Waveform::Saw;
    patch.secondDetuneCents = 8.0f;
    patch.secondLevel = 0.45f;
    patch.amp = {0.004f, 0.18f, 0.65f, 0.05f};
    patch.cutoffHz = 2200.0f;
    patch.cutoffKeyTrack = 1.5f;
    patch.cutoffEnvelopeHz = 3500.0f;
    patch.filterDecay = 0.09f;
    patch.resonance = 0.9f;
    patch.vibratoCents = 16.0f;
    patch.vibratoHz = 5.5f;
    patch.vibratoDelay = 0.25f;
    patch.glideSemitones = -0.4f;
    patch.glideTime = 0.012f;
    return patch;
}

// A ratio of 4 puts the second oscillator two octaves above the note. It fades with a 0.06 s time
// constant, leaving a bright strike over the plain triangle.
Patch counterPatch() {
    Patch patch;
    patch.wave = Waveform::Triangle;
    patch.secondWave = Waveform::Sine;
    patch.secondRatio = 4.0f;
    patch.secondLevel = 0.35f;
    patch.secondDecay = 0.06f;
    patch.amp = {0.003f, 0.35f, 0.35f, 0.12f};
    patch.cutoffHz = 6000.0f;
    return patch;
}

// The key tracking opens the filter with the pitch. For note 36, about 65 Hz, the cutoff rests
// near 380 + 2 * 65 = 510 Hz and starts 1800 Hz higher.
Patch bassPatch() {
    Patch patch;
    patch.wave = Waveform::Saw;
    patch.secondWave = Waveform::Pulse;
    patch.secondDetuneCents = 6.0f;
    patch.secondLevel = 0.5f;
    patch.amp = {0.002f, 0.25f, 0.6f, 0.03f};
    patch.cutoffHz = 380.0f;
    patch.cutoffKeyTrack = 2.0f;
    patch.cutoffEnvelopeHz = 1800.0f;
    patch.filterDecay = 0.07f;
    patch.resonance = 1.2f;
    return patch;
}

Patch stabPatch() {
    Patch patch;
    patch.wave = Waveform::Pulse;
    patch.pulseWidth = 0.5f;
    patch.secondWave = Waveform::Saw;
    patch.secondDetuneCents = -9.0f;
    patch.secondLevel = 0.6f;
    patch.amp = {0.002f, 0.11f, 0.0f, 0.05f};
    patch.cutoffHz = 1500.0f;
    patch.cutoffEnvelopeHz = 2800.0f;
    patch.filterDecay = 0.05f;
    return patch;
}

// Two saws 14 cents apart beat slowly against each other, and the 0.35 Hz vibrato takes almost
// three seconds a cycle, so held chords keep moving.
Patch padPatch() {
    Patch patch;
    patch.wave = Waveform::Saw;
    patch.secondWave = Waveform::Saw;
    patch.secondDetuneCents = 14.0f;
    patch.secondLevel = 0.9f;
    patch.amp = {0.22f, 0.6f, 0.75f, 0.15f};
    patch.cutoffHz = 1300.0f;
    patch.resonance = 0.6f;
    patch.vibratoCents = 6.0f;
    patch.vibratoHz = 0.35f;
    return patch;
}

// The layer picks the stem that the track is rendered into, and echo sends it through the delay in
// renderLayer.
Track melodic(std::string name, Patch patch, float gain, Layer layer, bool echo = false) {
    return {std::move(name), std::move(patch), gain, layer, echo};
}

Track drum(std::string name, Drum kind, float gain, Layer layer) {
    return {std::move(name), kind, gain, layer, false};
}

}  // namespace

MusicPiece::MusicPiece() : progression_(kProgression), score_(kBars * kBarBeats) {
    // Exact comparison works because the lengths are sums of whole beats, which a double holds
    // without rounding.
    if (progression_.lengthBeats() != score_.lengthBeats())
        throw std::logic_error("run chords do not fill the piece");
    // Tracks must exist before the write calls below, since the notes carry these numbers.
    lead_ = score_.addTrack(melodic("lead", leadPatch(), 0.3f, Layer::Core, true));
    bass_ = score_.addTrack(melodic("bass", bassPatch(), 0.4f, Layer::Core));
    stabs_ = score_.addTrack(melodic("stabs", stabPatch(), 0.13f, Layer::Core));
    kick_ = score_.addTrack(drum("kick", Drum::Kick, 0.6f, Layer::Core));
    snare_ = score_.addTrack(drum("snare", Drum::Snare, 1.0f, Layer::Core));
    hat_ = score_.addTrack(drum("hat", Drum::ClosedHat, 0.85f, Layer::Core));
    openHat_ = score_.addTrack(drum("open hat", Drum::OpenHat, 0.6f, Layer::Core));
    crash_ = score_.addTrack(drum("crash", Drum::Crash, 0.4f, Layer::Core));
    counter_ = score_.addTrack(melodic("counter-melody", counterPatch(), 0.25f, Layer::Rich, true));
    pad_ = score_.addTrack(melodic("pad", padPatch(), 0.06f, Layer::Rich));
    shaker_ = score_.addTrack(drum("shaker", Drum::Shaker, 0.2f, Layer::Rich));
    clap_ = score_.addTrack(drum("clap", Drum::Clap, 0.4f, Layer::Rich));
    tom_ = score_.addTrack(drum("toms", Drum::Tom, 0.45f, Layer::Rich));
    writeMelodies();
    writeBass();
    writeChords();
    writeDrums();
}

// addPhrase returns the beat where its phrase ends, and that becomes the start of the next one.
// The final beat thus proves whether the written lengths fill the piece; a phrase that is too
// short or too long throws instead of shifting the loop.
void MusicPiece::writeMelodies() {
    double beat = 0.0;
    for (const std::string_view phrase : kLead)
        beat = score_.addPhrase(lead_, beat, phrase, kEighth, 1.0f, 0.85);
    if (beat != score_.lengthBeats()) throw std::logic_error("run melody does not fill the piece");
    // The counter-melody starts again from beat 0. The arpeggio fills eight bars and is played
    // twice, then the bridge and chorus phrases add eight bars each.
    beat = score_.addPhrase(counter_, 0.0, kCounterArpeggio, kEighth, 0.9f);
    beat = score_.addPhrase(counter_, beat, kCounterArpeggio, kEighth, 0.9f);
    beat = score_.addPhrase(counter_, beat, kCounterBridge, kEighth, 1.0f, 0.95);
    beat = score_.addPhrase(counter_, beat, kCounterChorus, kEighth, 0.9f);
    if (beat != score_.lengthBeats()) throw std::logic_error("run counter-melody does not fill the piece");
}

void MusicPiece::writeBass() {
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& offsets = isBuildUp(bar) ? kDriveBass : isBridge(bar) ? kBridgeBass : kBounceBass;
        for (std::size_t step = 0; step < offsets.size(); ++step) {
            const double beat = barStart(bar) + static_cast<double>(step) * kEighth;
            // The chord is looked up on each eighth, not once a bar, so the bass follows a change
            // in mid-bar. In bar 7, which starts at beat 28, step 4 falls on beat 30 and already
            // takes the G.
            const int root = progression_.chordAt(beat).rootFrom(36);
            // Accents steps 0 and 4, the first and third beats.
            const float velocity = step % 4 == 0 ? 1.0f : 0.8f;
            // Sounding for 0.7 of an eighth leaves a gap that keeps repeated notes apart.
            score_.add({bass_, beat, kEighth * 0.7, static_cast<double>(root + offsets[step]), velocity});
        }
    }
}

void MusicPiece::writeChords() {
    for (int bar = 0; bar < kBars; ++bar) {
        for (int step = 0; step < 8; ++step) {
            const bool offbeat = step % 2 == 1;
            const bool backbeat = step == 2 || step == 6;
            // The build-up plays all eight steps, the bridge only beats two and four, and the
            // other bars the eighths between the beats.
            const bool plays = isBuildUp(bar) || (isBridge(bar) ? backbeat : offbeat);
            if (!plays) continue;
            const double beat = barStart(bar) + step * kEighth;
            // Bridge stabs last 0.75 beats and the others 0.25. The build-up is not part of the
            // bridge here, so its eight stabs stay short.
            const double length = isBridge(bar) ? 1.5 * kEighth : 0.5 * kEighth;
            for (const int note : progression_.chordAt(beat).voicingFrom(60)) {
                score_.add({stabs_, beat, length, static_cast<double>(note), offbeat ? 1.0f : 0.8f});
            }
        }
    }
    // The pad holds one chord per span, in all sections. Releasing at 98 % of the span, 3.92 of 4
    // beats, leaves a small gap before the next chord.
    for (const Progression::Span& span : progression_.spans()) {
        score_.add({pad_, span.beat, span.beats * 0.98, static_cast<double>(span.chord.rootFrom(48)), 0.8f});
        for (const int note : span.chord.voicingFrom(55)) {
            score_.add({pad_, span.beat, span.beats * 0.98, static_cast<double>(note), 1.0f});
        }
    }
}

void MusicPiece::writeDrums() {
    for (int bar = 0; bar < kBars; ++bar) {
        writeDrumBar(bar);
        writeExtraPercussion(bar);
    }
}

// Each pattern has 16 characters, one per sixteenth, so it fills the bar. The plain beat is set
// first and later tests replace parts of it, which makes their order matter: bar 31 is both chorus
// and fill and keeps the chorus kick under the fill's snare.
void MusicPiece::writeDrumBar(int bar) {
    const double start = barStart(bar);
    const bool openBar = bar % 2 == 1 && !isFill(bar) && !isBuildUp(bar);
    std::string_view kick = "X.....x.X.......";
    std::string_view snare = "....X.......X...";
    // An open bar leaves out the closed hat on step 14, where the open hat plays instead.
    std::string_view hat = openBar ? "o.x.o.x.o.x.o..." : "o.x.o.x.o.x.o.x.";
    if (isChorus(bar)) kick = "X...X...X...X...";
    if (isBridge(bar)) {
        kick = "X.........X.....";
        snare = "........X.......";
    }
    if (isFill(bar)) {
        snare = "....X.......X.xx";
        // The hats fall silent on the last beat to make room for the toms.
        hat = "o.x.o.x.o.x.....";
    }
    if (isBuildUp(bar)) {
        kick = "X...X...X...X...";
        snare = "....X...x.x.xxXX";
        hat = "";
    }
    score_.addPattern(kick_, start, kick, kSixteenth);
    score_.addPattern(snare_, start, snare, kSixteenth);
    score_.addPattern(hat_, start, hat, kSixteenth);
    if (openBar) score_.addPattern(openHat_, start, "..............x.", kSixteenth);
    if (startsSection(bar)) score_.addPattern(crash_, start, "X", kSixteenth);
}

// Adds the rich layer's percussion, so the core mix has to work without it. The clap doubles the
// main snare hits, and both clap and shaker pause in the build-up.
void MusicPiece::writeExtraPercussion(int bar) {
    const double start = barStart(bar);
    if (!isBuildUp(bar)) score_.addPattern(shaker_, start, "oxoxoxoxoxoxoxox", kSixteenth);
    if (isBridge(bar)) {
        score_.addPattern(clap_, start, "........X.......", kSixteenth);
    } else if (!isBuildUp(bar)) {
        score_.addPattern(clap_, start, "....X.......X...", kSixteenth);
    }
    if (isFill(bar) || isBuildUp(bar)) {
        constexpr std::array<double, 4> kTomNotes = {57.0, 52.0, 48.0, 45.0};
        for (std::size_t i = 0; i < kTomNotes.size(); ++i) {
            // Four falling sixteenths on the last beat, at 3.0, 3.25, 3.5 and 3.75 beats into the
            // bar.
            score_.add(
                {tom_, start + 3.0 + static_cast<double>(i) * kSixteenth, kSixteenth, kTomNotes[i], 0.9f});
        }
    }
}

// Renders the layer in two passes because only tracks marked for echo may feed the delay; drums
// and bass would blur if they were repeated. The dry and sent signals are added at full level,
// with the repeats on top.
Samples MusicPiece::renderLayer(std::size_t lengthSamples, Layer layer) const {
    Samples dry = Sequencer::renderLoop(
        score_, lengthSamples, [layer](const Track& track) { return track.layer == layer && !track.echo; });
    const Samples sent = Sequencer::renderLoop(
        score_, lengthSamples, [layer](const Track& track) { return track.layer == layer && track.echo; });
    // The delay is measured in beats so the repeats stay in time at any tempo. If the 128 beats
    // took 2,048,000 samples, a beat would be 16,000 and the delay 12,000.
    const auto echoDelay =
        static_cast<std::size_t>(kEchoBeats * static_cast<double>(lengthSamples) / score_.lengthBeats());
    Mixdown::add(dry, sent);
    Mixdown::add(dry, LoopEffects::echo(sent, echoDelay, kEchoFeedback, kEchoToneHz), kEchoLevel);
    return dry;
}

MusicPiece::Stems MusicPiece::renderStems(std::size_t lengthSamples) const {
    // The order must match the members of Stems.
    return {renderLayer(lengthSamples, Layer::Core), renderLayer(lengthSamples, Layer::Rich)};
}

std::vector<Clip> MusicPiece::renderVariants() const {
    // The three tempos render side by side; each only reads the score.
    std::map<std::size_t, std::future<Stems>> pending;
    for (const MusicVariant& variant : ClipCatalogue::runVariants()) {
        // Variants that differ only in richness or muffling share a length, so their stems are
        // rendered once.
        if (pending.contains(variant.samples)) continue;
        // The length is captured by value because the task may still run after the loop has moved
        // on to another variant.
        pending.emplace(variant.samples, std::async(std::launch::async, [this, length = variant.samples] {
                            return renderStems(length);
                        }));
    }
    std::map<std::size_t, Stems> stemsByLength;
    for (auto& [length, stems] : pending) stemsByLength.emplace(length, stems.get());
    std::vector<Clip> clips;
    // Goes through the catalogue again, since the map is sorted by length and would lose the
    // catalogue's order.
    for (const MusicVariant& variant : ClipCatalogue::runVariants()) {
        const Stems& stems = stemsByLength.at(variant.samples);
        // A copy, because other variants of this length still need the untouched stem.
        Samples mix = stems.core;
        if (variant.rich) Mixdown::add(mix, stems.rich);
        if (variant.muffled) {
            // Filtering removes energy, so the level is measured before and after. If it drops
            // from 0.2 to 0.1, the gain is 0.8 * 0.2 / 0.1 = 1.6 and the result sits at 0.16. The
            // tiny minimum prevents division by zero on silence.
            const float openLevel = Mixdown::rms(mix);
            LoopEffects::muffle(mix);
            Mixdown::scale(mix, kMuffledLoudness * openLevel / std::max(1e-6f, Mixdown::rms(mix)));
        }
        clips.push_back(
            {std::string(ClipCatalogue::kMusicFolder), std::string(variant.name), std::move(mix)});
    }
    // The gain comes from the loudest peak of all clips, so this has to wait until the last mix is
    // done. Normalising clips one by one would undo the level ratios set above.
    float loudest = 0.0f;
    for (const Clip& clip : clips) loudest = std::max(loudest, Mixdown::peak(clip.samples));
    for (Clip& clip : clips)
        Mixdown::scale(clip.samples, Mixdown::dbToGain(kPeakDb) / std::max(1e-6f, loudest));
    return clips;
}

}  // namespace synth
