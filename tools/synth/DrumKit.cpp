/*
 * Synthesises single drum hits as sample buffers. One entry point picks the recipe for the drum
 * and scales the result by velocity; the recipes mix oscillators, filtered noise and falloffs
 * sample by sample. Each recipe creates its own sound sources, so no state passes from one hit to
 * the next, and the seed goes to the noise alone. Within a recipe every falloff in use is stepped
 * once per sample, as a second call would speed up its decay.
 */
#include "DrumKit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Falloff.h"
#include "Mixdown.h"
#include "Noise.h"
#include "Oscillator.h"
#include "Pitch.h"
#include "StateVariableFilter.h"

namespace synth {

namespace {

// Six detuned square waves: the clangy core of hats and cymbals.
class MetalCluster {
public:
    explicit MetalCluster(double scale) : scale_(scale) {}

    // Dividing by the number of oscillators gives their average, so the cluster is no louder than
    // a single one.
    float next() {
        float sum = 0.0f;
        for (std::size_t i = 0; i < oscillators_.size(); ++i)
            sum += oscillators_[i].next(kRatios[i] * scale_);
        return sum / static_cast<float>(oscillators_.size());
    }

private:
    // Multiples of the base frequency, mostly not whole, so the waves don't blend into one clear
    // note. At a scale of 420 they run from 420 Hz to about 1397 Hz.
    static constexpr std::array<double, 6> kRatios = {1.0, 1.416, 1.707, 2.12, 2.558, 3.325};
    double scale_;
    std::array<Oscillator, 6> oscillators_ = {Oscillator(Waveform::Pulse), Oscillator(Waveform::Pulse),
                                              Oscillator(Waveform::Pulse), Oscillator(Waveform::Pulse),
                                              Oscillator(Waveform::Pulse), Oscillator(Waveform::Pulse)};
};

}  // namespace

// The note matters only to the tom; the other drums ignore it.
Samples DrumKit::hit(Drum drum, double note, float velocity, std::uint32_t seed) {
    Samples out;
    switch (drum) {
        case Drum::Kick:
            out = kick(seed);
            break;
        case Drum::Snare:
            out = snare(seed);
            break;
        case Drum::Clap:
            out = clap(seed);
            break;
        case Drum::ClosedHat:
            // Both hats share one recipe and differ in decay and length: the open one fades about
            // nine times more slowly and gets a longer buffer to ring out in.
            out = hat(0.018, 0.09, seed);
            break;
        case Drum::OpenHat:
            out = hat(0.16, 0.6, seed);
            break;
        case Drum::Shaker:
            out = shaker(seed);
            break;
        case Drum::Tom:
            out = tom(note, seed);
            break;
        case Drum::Crash:
            out = crash(seed);
            break;
        case Drum::Rim:
            out = rim(seed);
            break;
    }
    // Velocity comes last, after the kick's tanh, so a softer hit is quieter but keeps the same
    // tone colour.
    Mixdown::scale(out, velocity);
    return out;
}

Samples DrumKit::kick(std::uint32_t seed) {
    Samples out(samplesFor(0.42));
    Oscillator body(Waveform::Sine);
    Noise click(seed);
    StateVariableFilter clickTone(FilterMode::LowPass, 5000.0f);
    Falloff sweep(0.03), attack(0.0007), level(0.16), clickLevel(0.003);
    for (float& sample : out) {
        // The pitch drops by up to 120 Hz towards 52 Hz as the sweep falls, which gives the thump.
        // One minus the attack falloff fades the body in over a very short time.
        const float tone = body.next(52.0 + 120.0 * sweep.next()) * (1.0f - attack.next()) * level.next();
        // Tanh rounds off the peaks of the body and keeps it between -1 and 1. The click is added
        // afterwards, so it stays undistorted.
        sample = std::tanh(1.4f * tone) + 0.5f * clickTone.process(click.next()) * clickLevel.next();
    }
    return out;
}

Samples DrumKit::snare(std::uint32_t seed) {
    Samples out(samplesFor(0.32));
    Oscillator body(Waveform::Triangle);
    Noise noise(seed);
    StateVariableFilter rattle(FilterMode::HighPass, 1300.0f, 0.9f);
    StateVariableFilter soften(FilterMode::LowPass, 9000.0f);
    Falloff sweep(0.01), toneLevel(0.045), snapLevel(0.085);
    for (float& sample : out) {
        const float tone = body.next(175.0 + 60.0 * sweep.next()) * toneLevel.next();
        // High-pass then low-pass leaves the noise mainly between 1300 and 9000 Hz. This snap has
        // a longer falloff than the tone, 0.085 against 0.045, so the hit ends in rattle.
        const float snap = soften.process(rattle.process(noise.next())) * snapLevel.next();
        sample = 0.55f * tone + 0.85f * snap;
    }
    return out;
}

Samples DrumKit::clap(std::uint32_t seed) {
    Samples out(samplesFor(0.32));
    Noise noise(seed);
    StateVariableFilter body(FilterMode::BandPass, 1300.0f, 1.4f);
    // Three quick slaps of the hands, then the room.
    constexpr std::array<double, 3> kSlaps = {0.0, 0.011, 0.023};
    std::array<Falloff, 3> slaps = {Falloff(0.005), Falloff(0.005), Falloff(0.005)};
    Falloff room(0.085);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        float level = 0.0f;
        for (std::size_t k = 0; k < kSlaps.size(); ++k) {
            // A slap's falloff is first stepped when its time comes, so each starts at full
            // strength. At 12 ms the first two are sounding and the third is still untouched; the
            // tails add up.
            if (t >= kSlaps[k]) level += slaps[k].next();
        }
        // The room starts together with the last slap and outlasts it with its slower decay.
        if (t >= kSlaps.back()) level += 0.8f * room.next();
        out[i] = 2.2f * body.process(noise.next()) * level;
    }
    return out;
}

Samples DrumKit::hat(double decaySeconds, double lengthSeconds, std::uint32_t seed) {
    Samples out(samplesFor(lengthSeconds));
    MetalCluster metal(420.0);
    Noise noise(seed);
    StateVariableFilter brightness(FilterMode::HighPass, 7000.0f, 0.8f);
    Falloff level(decaySeconds);
    for (float& sample : out) {
        // One high-pass filter shapes the metal and the noise together and removes most of the low
        // squares, leaving chiefly their overtones.
        sample = brightness.process(0.6f * metal.next() + 0.5f * noise.next()) * level.next();
    }
    return out;
}

Samples DrumKit::shaker(std::uint32_t seed) {
    Samples out(samplesFor(0.1));
    Noise noise(seed);
    StateVariableFilter grains(FilterMode::BandPass, 6000.0f, 1.1f);
    Falloff level(0.028);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A straight rise over the first 7 ms: half level at 3.5 ms, full from 7 ms on. It softens
        // the start, where the other drums strike at once.
        const float swell = static_cast<float>(std::min(1.0, secondsAt(i) / 0.007));
        out[i] = 1.6f * grains.process(noise.next()) * swell * level.next();
    }
    return out;
}

Samples DrumKit::tom(double note, std::uint32_t seed) {
    Samples out(samplesFor(0.5));
    Oscillator body(Waveform::Sine);
    Noise noise(seed);
    StateVariableFilter stick(FilterMode::BandPass, 2500.0f, 0.8f);
    const double frequency = Pitch::frequency(note);
    Falloff sweep(0.035), attack(0.0008), level(0.15), stickLevel(0.008);
    for (float& sample : out) {
        // The sweep is a share of the note's frequency, so high and low toms bend by the same
        // interval: a 100 Hz note starts near 145 Hz and settles at 100.
        const float tone = body.next(frequency * (1.0 + 0.45 * sweep.next())) * level.next();
        // Only the tone is faded in; the stick noise sounds from the first sample and marks the
        // stroke.
        sample = tone * (1.0f - attack.next()) + 0.25f * stick.process(noise.next()) * stickLevel.next();
    }
    return out;
}

Samples DrumKit::crash(std::uint32_t seed) {
    Samples out(samplesFor(2.4));
    MetalCluster metal(1030.0);
    Noise noise(seed);
    StateVariableFilter brightness(FilterMode::HighPass, 3800.0f, 0.7f);
    StateVariableFilter shimmer(FilterMode::LowPass, 12000.0f);
    Falloff level(0.6), attack(0.002);
    for (float& sample : out) {
        const float source = 0.45f * metal.next() + 0.7f * noise.next();
        // Here the attack fades in the whole mix, metal and noise alike, unlike in the tom.
        sample = shimmer.process(brightness.process(source)) * level.next() * (1.0f - attack.next());
    }
    return out;
}

// A fixed 1650 Hz ring with a burst of band-passed noise. The buffer of 0.06 s is more than seven
// times the longer falloff, so the sound has died away before it ends.
Samples DrumKit::rim(std::uint32_t seed) {
    Samples out(samplesFor(0.06));
    Oscillator ring(Waveform::Sine);
    Noise noise(seed);
    StateVariableFilter wood(FilterMode::BandPass, 2800.0f, 1.5f);
    Falloff ringLevel(0.008), woodLevel(0.004);
    for (float& sample : out) {
        sample = 0.7f * ring.next(1650.0) * ringLevel.next() +
                 1.2f * wood.process(noise.next()) * woodLevel.next();
    }
    return out;
}

}  // namespace synth
