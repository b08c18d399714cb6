/*
 * Builds sixteen one-shot sounds and returns them as named clips. Struck and airy sounds are
 * computed sample by sample from oscillators, filtered noise and exponential curves, while tuneful
 * ones write notes into a Score that Sequencer::renderOnce plays. renderAll runs the makers and
 * gives the results the same trim, level and edge fades, so gains inside a maker set balance, not
 * final loudness. Oscillators, filters, noise and partials keep state between calls, so samples
 * must be computed in order. Noise seeds are constants.
 */
#include "EffectBank.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string_view>
#include <vector>

#include "ClipCatalogue.h"
#include "DrumKit.h"
#include "Falloff.h"
#include "Mixdown.h"
#include "Noise.h"
#include "Oscillator.h"
#include "Score.h"
#include "Sequencer.h"
#include "StateVariableFilter.h"

namespace synth {

namespace {

// The fade in has to stay short: uiClick's noise burst dies with a time constant of 1.5 ms, so a
// longer fade would swallow the attack.
constexpr double kFadeInSeconds = 0.001;
constexpr double kFadeOutSeconds = 0.01;
// 60 dB is a factor of 1000 in amplitude.
constexpr float kTailBelowPeakDb = 60.0f;
// Samples between filter retunings, which spares an exp or pow on the samples in between. Loops
// test i % kControlInterval, so sample 0 is included and the filter is tuned before its first use.
constexpr int kControlInterval = 16;

// Starts at 1 and falls to about 0.37 after one time constant and 0.001 after 6.9. The time is
// therefore not a length: a constant of 0.01 s stays above -60 dB for about 69 ms.
float decay(double seconds, double timeConstant) {
    return static_cast<float>(std::exp(-seconds / timeConstant));
}

// Mirror of decay: 0 at time zero, about 0.63 after one time constant. Multiplying a tone by it
// makes the tone start from silence instead of with a jump.
float rise(double seconds, double timeConstant) {
    return 1.0f - decay(seconds, timeConstant);
}

// A ringing partial of struck metal: a sine that dies away on its own time.
class Partial {
public:
    Partial(double frequencyHz, float level, double decaySeconds) : level_(level), falloff_(decaySeconds) {
        oscillator_.setFrequency(frequencyHz);
    }

    // Advances the fall and the sine together, so one call must match one output sample. The first
    // call still has the full level, because Falloff returns its value before stepping down.
    float next() { return level_ * falloff_.next() * oscillator_.next(); }

private:
    Oscillator oscillator_{Waveform::Sine};
    float level_;
    Falloff falloff_;
};

// The ratio multiplies the fundamental, and ratios that are not whole numbers give the clang of
// metal rather than a clear pitch. decaySeconds is a time constant, not a duration.
struct PartialShape {
    double ratio;
    float level;
    double decaySeconds;
};

// Partials at the given ratios of a fundamental, each doubled slightly sharp so the metal shimmers.
std::vector<Partial> metalPartials(double fundamentalHz, const std::vector<PartialShape>& shapes,
                                   double beating) {
    std::vector<Partial> partials;
    for (const PartialShape& shape : shapes) {
        partials.emplace_back(fundamentalHz * shape.ratio, shape.level, shape.decaySeconds);
        // The twin beats against its partner at the difference of their frequencies: 520 Hz with a
        // beating of 1.004 gives 522.08 Hz, about two beats a second, and higher partials beat
        // faster. A beating of exactly 1.0 gives no shimmer, just a louder partial. The twin is
        // quieter and dies sooner, so the beating weakens as the sound fades.
        partials.emplace_back(fundamentalHz * shape.ratio * beating, 0.6f * shape.level,
                              0.8 * shape.decaySeconds);
    }
    return partials;
}

// Moves the partials on by one sample, which is why the vector is not const. A second call within
// the same sample would raise the pitch and shorten the ring.
float sumOf(std::vector<Partial>& partials) {
    float sum = 0.0f;
    for (Partial& partial : partials) sum += partial.next();
    return sum;
}

// Gain matters only against the other tracks of the same score, since renderAll normalises the
// finished sound.
Track tonal(Patch patch, float gain = 1.0f) {
    return {"effect", std::move(patch), gain, Layer::Core, false};
}

// With a sustain of 0 a held note still dies away at the pace of decaySeconds. Long notes such as
// "C7:6" therefore ring out instead of holding, and their written length mostly leaves room for
// the tail.
Patch chipPatch(float pulseWidth, float decaySeconds) {
    Patch patch;
    patch.wave = Waveform::Pulse;
    patch.pulseWidth = pulseWidth;
    patch.secondWave = Waveform::Sine;
    patch.secondRatio = 2.0f;
    patch.secondLevel = 0.5f;
    patch.secondDecay = 0.12f;
    patch.amp = {0.002f, decaySeconds, 0.0f, 0.08f};
    patch.cutoffHz = 7000.0f;
    return patch;
}

// The sustain of 0.8 keeps long notes sounding, unlike the chip and sparkle patches. Two saws 9
// cents apart beat slowly, about 2.7 times a second at C5. gameOver starts from this patch and
// overrides parts of it, so changes here reach that sound as well as the fanfare.
Patch brassPatch() {
    Patch patch;
    patch.wave = Waveform::Saw;
    patch.secondWave = Waveform::Saw;
    patch.secondDetuneCents = 9.0f;
    patch.secondLevel = 0.8f;
    patch.amp = {0.02f, 0.5f, 0.8f, 0.2f};
    patch.cutoffHz = 900.0f;
    patch.cutoffKeyTrack = 2.0f;
    patch.cutoffEnvelopeHz = 2500.0f;
    patch.filterDecay = 0.25f;
    patch.vibratoCents = 14.0f;
    patch.vibratoHz = 5.5f;
    patch.vibratoDelay = 0.35f;
    patch.glideSemitones = -1.0f;
    patch.glideTime = 0.02f;
    return patch;
}

// The upper sine dies three times faster than the note itself (0.05 s against 0.15 s), so the
// strike is bright and the tail is a plain sine.
Patch sparklePatch() {
    Patch patch;
    patch.wave = Waveform::Sine;
    patch.secondWave = Waveform::Sine;
    patch.secondRatio = 3.0f;
    patch.secondLevel = 0.3f;
    patch.secondDecay = 0.05f;
    patch.amp = {0.001f, 0.15f, 0.0f, 0.12f};
    return patch;
}

// One-shot scores are written in steps of a sixteenth note.
constexpr double kStep = 0.25;

}  // namespace

std::vector<Clip> EffectBank::renderAll() {
    // Paired by position with ClipCatalogue::effectNames(), so a maker added, removed or moved
    // here needs the same change there, or sounds end up under the wrong names. The sweeps sit in
    // lambdas because sweep takes an argument and the array holds functions without one.
    const std::array<std::function<Samples()>, 16> makers = {
        uiClick,
        uiOk,
        powerUp,
        pop,
        shieldClang,
        sickleHit,
        gameOver,
        coinJingle,
        coinShower,
        fanfare,
        [] {
            // Values follow the order of Sweep's fields: 0.32 s long, closest at 45% of the clip,
            // 500 to 3200 Hz, q 2.5, seed 11. The next two sweeps are longer, lower and broader in
            // band.
            return sweep({0.32, 0.45, 500.0f, 3200.0f, 2.5f, 11u});
        },
        [] {
            return sweep({0.42, 0.4, 350.0f, 2400.0f, 1.8f, 23u});
        },
        [] {
            return sweep({0.55, 0.55, 300.0f, 2000.0f, 1.4f, 37u});
        },
        windUp,
        clockTick,
        eventChime};
    const std::vector<std::string_view> names = ClipCatalogue::effectNames();
    std::vector<Clip> clips;
    for (std::size_t i = 0; i < makers.size() && i < names.size(); ++i) {
        Samples samples = makers[i]();
        // Trimming has to come before the fades: a fade applied first could be cut off with the
        // tail, leaving a bare edge at the new end.
        Mixdown::trimTail(samples, kTailBelowPeakDb);
        Mixdown::normalise(samples, kPeakDb);
        Mixdown::fadeEdges(samples, kFadeInSeconds, kFadeOutSeconds);
        clips.push_back(
            {std::string(ClipCatalogue::kSoundFolder), std::string(names[i]), std::move(samples)});
    }
    return clips;
}

// A soft, short wooden tick for every menu button.
Samples EffectBank::uiClick() {
    Samples out(samplesFor(0.04));
    Oscillator tick(Waveform::Sine);
    Oscillator body(Waveform::Sine);
    Noise noise(5u);
    StateVariableFilter soften(FilterMode::LowPass, 3000.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        // The pitch drops from 1800 Hz towards 1100 Hz and is near 1360 Hz after 4 ms, which the
        // ear takes as a knock rather than a note.
        const float high = tick.next(1100.0 + 700.0 * std::exp(-t / 0.004)) * decay(t, 0.006);
        const float low = 0.5f * body.next(520.0) * decay(t, 0.01);
        // The noise stays outside the rise factor, so it hits at full strength while the two sines
        // ease in.
        out[i] = (high + low) * rise(t, 0.0004) + 0.4f * soften.process(noise.next()) * decay(t, 0.0015);
    }
    return out;
}

// A bright, short "ting" that stays pleasant when the coin count repeats it many times a second.
Samples EffectBank::uiOk() {
    Samples out(samplesFor(0.085));
    Oscillator root(Waveform::Sine);
    Oscillator fifth(Waveform::Sine);
    Oscillator edge(Waveform::Pulse, 0.25f);
    StateVariableFilter soften(FilterMode::LowPass, 6000.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        // Both notes scoop up from 8% flat, the root from about 1443 Hz to 1568 Hz. One shared
        // factor keeps the fifth between them in tune during the glide.
        const double lift = 1.0 - 0.08 * std::exp(-t / 0.005);
        const float tone = root.next(1568.0 * lift) + 0.5f * fifth.next(2349.3 * lift) +
                           0.2f * soften.process(edge.next(1568.0 * lift));
        out[i] = tone * rise(t, 0.0005) * decay(t, 0.018);
    }
    return out;
}

// A quick rising staircase of chip notes ending on a shimmering high note.
Samples EffectBank::powerUp() {
    // Three beats are exactly filled: six steps of 0.25 make 1.5, and the final note of six steps
    // makes another 1.5. At 360 beats a minute that is half a second, so longer phrases need a
    // longer score.
    Score score(3.0);
    Patch step = chipPatch(0.25f, 0.12f);
    step.glideSemitones = -3.0f;
    step.glideTime = 0.012f;
    Patch top = chipPatch(0.25f, 0.3f);
    top.vibratoCents = 30.0f;
    top.vibratoHz = 9.0f;
    const int steps = score.addTrack(tonal(step));
    const int shimmer = score.addTrack(tonal(top));
    const int under = score.addTrack(tonal(chipPatch(0.5f, 0.12f), 0.35f));
    // addPhrase returns the beat where the phrase ends, here 1.5, which places the high note right
    // after the staircase.
    const double end = score.addPhrase(steps, 0.0, "C5 E5 G5 C6 E6 G6", kStep, 1.0f, 0.95);
    score.addPhrase(shimmer, end, "C7:6", kStep, 0.9f, 1.0);
    score.addPhrase(under, 0.0, "C4 E4 G4 C5 E5 G5 C6:6", kStep, 1.0f, 0.95);
    return Sequencer::renderOnce(score, 360.0);
}

// A round bubble that swells up in pitch and bursts, with a smaller one after it.
Samples EffectBank::pop() {
    Samples out(samplesFor(0.14));
    Oscillator bubble(Waveform::Sine);
    Oscillator echoBubble(Waveform::Sine);
    Oscillator body(Waveform::Triangle);
    Noise noise(7u);
    StateVariableFilter burst(FilterMode::BandPass, 2200.0f, 1.5f);
    // By 45 ms the first bubble has fallen to about a fifth of its level, so the second is heard
    // as a separate one.
    constexpr double kSecondBubble = 0.045;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        // Swells from 280 Hz towards four times that, 1120 Hz, covering most of the climb within
        // the first 30 ms.
        const double frequency = 280.0 * (1.0 + 3.0 * rise(t, 0.014));
        float value =
            (bubble.next(frequency) + 0.25f * body.next(frequency)) * rise(t, 0.0015) * decay(t, 0.028);
        if (t >= kSecondBubble) {
            // Measured from the second bubble's own start, so its rise begins at 0 and it enters
            // without a jump.
            const double later = t - kSecondBubble;
            value += 0.35f * echoBubble.next(420.0 * (1.0 + 2.5 * rise(later, 0.01))) * rise(later, 0.001) *
                     decay(later, 0.02);
        }
        out[i] = value + 0.15f * burst.process(noise.next()) * decay(t, 0.0015);
    }
    return out;
}

// The shield takes the blow: a bright clang of a struck plate with a short low thud.
Samples EffectBank::shieldClang() {
    Samples out(samplesFor(1.1));
    // Lower partials ring longest (0.6 s down to 0.12 s), so the clang starts bright and darkens
    // as it fades.
    std::vector<Partial> plate = metalPartials(520.0,
                                               {{1.0, 1.0f, 0.6},
                                                {2.32, 0.8f, 0.45},
                                                {2.76, 0.75f, 0.4},
                                                {4.07, 0.6f, 0.3},
                                                {5.4, 0.5f, 0.25},
                                                {6.8, 0.4f, 0.18},
                                                {8.93, 0.3f, 0.12}},
                                               1.004);
    Oscillator thud(Waveform::Sine);
    Noise noise(13u);
    StateVariableFilter strike(FilterMode::HighPass, 2500.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        // The levels add up to 4.35, or almost 7 with the twins, so 0.3 brings the plate into
        // proportion with the thud and the strike noise. The sum may still pass 1, as renderAll
        // sets the peak afterwards.
        const float ring = 0.3f * sumOf(plate) * rise(t, 0.0005);
        const float low = 0.5f * thud.next(150.0 + 60.0 * std::exp(-t / 0.01)) * decay(t, 0.04);
        out[i] = ring + low + 0.6f * strike.process(noise.next()) * decay(t, 0.01);
    }
    return out;
}

// The sickle lands: a slash of air, a harsh ring-modulated metal scrape and a heavy impact, driven hard.
Samples EffectBank::sickleHit() {
    Samples out(samplesFor(0.9));
    // A beating of 1.011 puts the twin of 780 Hz nearly 9 Hz away, a rough flutter where the
    // shield has a slow shimmer.
    std::vector<Partial> blade = metalPartials(780.0,
                                               {{1.0, 1.0f, 0.25},
                                                {1.47, 0.8f, 0.2},
                                                {2.09, 0.7f, 0.16},
                                                {2.56, 0.6f, 0.12},
                                                {3.3, 0.5f, 0.09},
                                                {4.1, 0.4f, 0.07},
                                                {5.2, 0.3f, 0.05}},
                                               1.011);
    Oscillator ringModulator(Waveform::Sine);
    Oscillator impact(Waveform::Sine);
    Noise noise(17u);
    StateVariableFilter slash(FilterMode::BandPass, 5000.0f, 1.2f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        // The band falls from 5000 Hz towards 1500 Hz, so the slash darkens as it passes.
        if (i % kControlInterval == 0)
            slash.setCutoff(static_cast<float>(1500.0 + 3500.0 * std::exp(-t / 0.03)));
        const float metal = 0.25f * sumOf(blade);
        // The modulator swings between 0 and 1, so part of the plain metal remains beside the sum
        // and difference tones: the 780 Hz partial also yields 350 Hz and 1910 Hz.
        const float harsh = metal * (0.5f + 0.5f * ringModulator.next(1130.0));
        const float hit = impact.next(110.0 + 110.0 * std::exp(-t / 0.02)) * decay(t, 0.09);
        const float air = slash.process(noise.next()) * decay(t, 0.05);
        // tanh bounds the result to -1 to 1 however loud the sum gets; a sum of 1 already comes
        // out near 0.99, which gives the crushed edge. The rise sits inside, so the output still
        // starts from 0.
        out[i] = std::tanh(2.5f * (harsh + 0.8f * hit + 0.9f * air) * rise(t, 0.0003));
    }
    return out;
}

// Game over: three falling notes and a long last one that sags flat, doubled an octave below.
Samples EffectBank::gameOver() {
    // Three notes of half a beat and a last one of five halves fill the four beats, two seconds at
    // 120 beats a minute.
    Score score(4.0);
    Patch voice = brassPatch();
    voice.cutoffHz = 500.0f;
    voice.cutoffEnvelopeHz = 1800.0f;
    voice.filterDecay = 0.12f;
    voice.glideSemitones = 0.0f;
    voice.vibratoDelay = 0.4f;
    voice.amp.release = 0.12f;
    // The copies below take voice as it is now, so shared settings must be changed above this
    // line.
    Patch sagging = voice;
    sagging.bendSemitones = -1.0f;
    sagging.bendTime = 0.6f;
    Patch under = voice;
    under.wave = Waveform::Triangle;
    under.secondLevel = 0.0f;
    // The bend belongs to the patch, so the sagging last note needs a track of its own.
    const int falling = score.addTrack(tonal(voice));
    const int last = score.addTrack(tonal(sagging));
    const int octave = score.addTrack(tonal(under, 0.6f));
    const double lastNote = score.addPhrase(falling, 0.0, "G4 F4 Eb4", 0.5, 1.0f, 0.85);
    score.addPhrase(last, lastNote, "D4:5", 0.5, 1.0f, 1.0);
    score.addPhrase(octave, 0.0, "G3 F3 Eb3 D3:5", 0.5, 1.0f, 0.9);
    return Sequencer::renderOnce(score, 120.0);
}

// A coin: three bright rising notes that ring out.
Samples EffectBank::coinJingle() {
    Score score(2.0);
    const int coin = score.addTrack(tonal(chipPatch(0.5f, 0.14f)));
    const int ring = score.addTrack(tonal(sparklePatch(), 0.5f));
    score.addPhrase(coin, 0.0, "A5 E6 A6:6", kStep, 1.0f, 1.0);
    // Two steps in, the sparkle lands together with the A6 and doubles it an octave higher.
    score.addPhrase(ring, 2.0 * kStep, "A7:6", kStep, 0.7f, 1.0);
    return Sequencer::renderOnce(score, 300.0);
}

// A shower of coins climbing to a ringing chord with sparkles on top.
Samples EffectBank::coinShower() {
    Score score(6.0);
    const int coins = score.addTrack(tonal(chipPatch(0.5f, 0.18f)));
    const int chord = score.addTrack(tonal(chipPatch(0.25f, 0.5f), 0.5f));
    const int sparkle = score.addTrack(tonal(sparklePatch(), 0.45f));
    // Twelve steps of 0.25 put the landing at beat 3. The chord's twelve steps then reach beat 6,
    // the end of the score.
    const double landing =
        score.addPhrase(coins, 0.0, "A5 E6 r B5 F#6 r C#6 G#6 r E6 B6 r", kStep, 1.0f, 1.0);
    score.addPhrase(coins, landing, "A6:12", kStep, 1.0f, 1.0);
    score.addPhrase(chord, landing, "A5+C#6+E6:12", kStep, 0.8f, 1.0);
    // Half-length steps: nine notes from beat 3.25 to 4.375, over the ringing chord.
    score.addPhrase(sparkle, landing + kStep, "A6 C#7 E7 A7 E7 A7 C#7 E7 A7", 0.5 * kStep, 0.8f, 1.0);
    return Sequencer::renderOnce(score, 280.0);
}

// A new world is unlocked: a brass call up to a held high note over a full chord, timpani and sparkle.
Samples EffectBank::fanfare() {
    Score score(7.5);
    const int call = score.addTrack(tonal(brassPatch()));
    const int chord = score.addTrack(tonal(brassPatch(), 0.45f));
    const int sparkle = score.addTrack(tonal(sparklePatch(), 0.35f));
    const int timpani = score.addTrack({"timpani", Drum::Tom, 0.9f, Layer::Core, false});
    const int cymbal = score.addTrack({"cymbal", Drum::Crash, 0.4f, Layer::Core, false});
    // Seven half-beat units put the arrival at beat 3.5, and the held C6 of eight units ends at
    // 7.5, the score's length. The other parts are placed from this value, so they move along if
    // the call is rewritten.
    const double arrival = score.addPhrase(call, 0.0, "G4 C5 E5 G5:2 E5 G5", 0.5, 1.0f, 0.85);
    score.addPhrase(call, arrival, "C6:8", 0.5, 1.0f, 0.9);
    // Enters at beat 1.5 under the call's long G5 and is silent again from 2.5 until the arrival.
    score.addPhrase(chord, 1.5, "C4+E4+G4:2 r:2", 0.5, 0.8f, 0.8);
    score.addPhrase(chord, arrival, "C4+E4+G4+C5:8", 0.5, 0.9f, 0.9);
    score.addPhrase(sparkle, arrival + 0.5, "C6 E6 G6 C7 E7 G7 C8 G7 C8", kStep, 0.8f, 1.0);
    score.add({timpani, 0.0, kStep, 43.0, 0.8f});
    // A pickup one step before the arrival; the hit on the arrival itself is seven semitones lower
    // and louder.
    score.add({timpani, arrival - kStep, kStep, 43.0, 0.6f});
    score.add({timpani, arrival, kStep, 36.0, 1.0f});
    score.add({cymbal, arrival, kStep, 60.0, 1.0f});
    return Sequencer::renderOnce(score, 170.0);
}

// The sickle draws back before it swings: a band of noise that rises in pitch and swells into the
// swing, over a faint ringing of the blade, so the ear hears it coming before the eye needs to.
Samples EffectBank::windUp() {
    constexpr double kSeconds = 0.7;
    Samples out(samplesFor(kSeconds));
    Noise noise(53u);
    StateVariableFilter band(FilterMode::BandPass, 300.0f, 3.0f);
    StateVariableFilter octave(FilterMode::BandPass, 600.0f, 4.0f);
    std::vector<Partial> ring =
        metalPartials(1240.0, {{1.0, 1.0f, 0.5}, {1.5, 0.6f, 0.4}, {2.2, 0.4f, 0.3}}, 1.003);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double u = t / kSeconds;
        if (i % kControlInterval == 0) {
            // Squaring u holds most of the climb back for the end: 300 Hz at the start, about 505
            // Hz halfway and 2400 Hz, three octaves up, at the finish.
            const double centre = 300.0 * std::pow(8.0, u * u);
            band.setCutoff(static_cast<float>(centre));
            octave.setCutoff(static_cast<float>(2.0 * centre));
        }
        // The cube keeps the first half quiet (0.125 at the midpoint). The second factor pulls the
        // level to 0 over the last few hundredths of a second, without which the clip would stop
        // at its loudest.
        const float swell = static_cast<float>(u * u * u) * (1.0f - decay(kSeconds - t, 0.02));
        // Both bands filter the same noise value. Calling next() for each would give them
        // unrelated noise.
        const float source = noise.next();
        const float shimmer = 0.08f * sumOf(ring) * rise(t, 0.05);
        // The blade is struck at time zero but scaled by the swell, so its attack goes unheard and
        // only the ringing tail comes through.
        out[i] = swell * (band.process(source) + 0.5f * octave.process(source)) + shimmer * swell;
    }
    return out;
}

// The clock's last seconds: a short dry wooden tick.
Samples EffectBank::clockTick() {
    Samples out(samplesFor(0.08));
    Oscillator knock(Waveform::Sine);
    Noise noise(61u);
    StateVariableFilter click(FilterMode::BandPass, 3200.0f, 2.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        // The knock falls from 1800 Hz towards 1200 Hz. It has no rise factor, so the onset stays
        // hard up to the 1 ms fade in renderAll.
        out[i] = 0.7f * knock.next(1800.0 - 600.0 * rise(t, 0.01)) * decay(t, 0.012) +
                 0.5f * click.process(noise.next()) * decay(t, 0.004);
    }
    return out;
}

// A timed event begins: two bright bell notes a fifth apart.
Samples EffectBank::eventChime() {
    Samples out(samplesFor(0.8));
    // With a beating of 1.0 the twins match their partners in pitch, so the bell rings steadily
    // without shimmer.
    std::vector<Partial> first =
        metalPartials(880.0, {{1.0, 1.0f, 0.35}, {2.0, 0.4f, 0.2}, {3.01, 0.2f, 0.12}}, 1.0);
    std::vector<Partial> second =
        metalPartials(1318.5, {{1.0, 1.0f, 0.4}, {2.0, 0.4f, 0.22}, {3.01, 0.2f, 0.14}}, 1.0);
    constexpr double kSecond = 0.12;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        float value = 0.4f * sumOf(first) * rise(t, 0.002);
        // The second bell is not advanced until its time comes, so it still has its full level
        // then. Summing it from the start and muting it would let 0.12 s of its ring go by
        // unheard.
        if (t >= kSecond) value += 0.4f * sumOf(second) * rise(t - kSecond, 0.002);
        out[i] = value;
    }
    return out;
}

Samples EffectBank::sweep(const Sweep& shape) {
    Samples out(samplesFor(shape.seconds));
    Noise noise(shape.seed);
    StateVariableFilter edge(FilterMode::BandPass, shape.lowHz, shape.q);
    StateVariableFilter air(FilterMode::BandPass, 2.0f * shape.lowHz, 2.0f * shape.q);
    StateVariableFilter body(FilterMode::LowPass, shape.lowHz);
    float swell = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i % kControlInterval == 0) {
            // Map the clip so the closest pass sits at peakAt, then swell and fall smoothly around it.
            const double u = static_cast<double>(i) / static_cast<double>(out.size());
            // Stretches the two sides separately so that peakAt maps to 0.5. With peakAt 0.45, a
            // quarter of the warped path is reached at u = 0.225, where closeness is about 0.71
            // and swell 0.5.
            const double warped = u < shape.peakAt ? 0.5 * u / shape.peakAt
                                                   : 0.5 + 0.5 * (u - shape.peakAt) / (1.0 - shape.peakAt);
            const double closeness = std::sin(std::numbers::pi * warped);
            swell = static_cast<float>(closeness * closeness);
            // Interpolates evenly in octaves: for 500 to 3200 Hz a closeness of 0.5 gives about
            // 1265 Hz, not the arithmetic middle of 1850. lowHz must be above 0, as it is a
            // divisor.
            const double centre = shape.lowHz * std::pow(shape.highHz / shape.lowHz, closeness);
            edge.setCutoff(static_cast<float>(centre));
            air.setCutoff(static_cast<float>(2.0 * centre));
            body.setCutoff(static_cast<float>(0.4 * centre));
        }
        // One noise value feeds the three filters, so the layers sound like a single rush of air.
        const float source = noise.next();
        out[i] = swell * (edge.process(source) + 0.35f * air.process(source) + 0.3f * body.process(source));
    }
    return out;
}

}  // namespace synth
