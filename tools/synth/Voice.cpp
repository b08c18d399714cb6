/*
 * Synthesizes one note by adding two oscillators and noise, filtering the sum and scaling it by an
 * envelope. The slow controls are refreshed at intervals and hold still in between, while the
 * oscillators, noise and filter advance sample by sample. That state is not reset between renders,
 * and the patch is held by reference, so it must outlive the voice.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>

#include "Envelope.h"
#include "Pitch.h"

namespace synth {

namespace {

// Pitch, filter and levels change slowly, so they are worked out once every this many samples.
constexpr int kControlInterval = 16;

// Falls from 1 towards 0, reaching about 0.37 after one time constant. A constant of zero or less
// means no fade.
double fadeOut(double seconds, double timeConstant) {
    return timeConstant > 0.0 ? std::exp(-seconds / timeConstant) : 1.0;
}

double startPhaseFor(std::uint32_t seed) {
    return static_cast<double>(seed % 1024u) / 1024.0;
}

}  // namespace

Voice::Voice(const Patch& patch, double note, float velocity, std::uint32_t seed)
    : patch_(patch),
      baseFrequency_(Pitch::frequency(note)),
      velocity_(velocity),
      first_(patch.wave, patch.pulseWidth),
      second_(patch.secondWave, patch.secondPulseWidth, startPhaseFor(seed)),
      noise_(seed),
      filter_(FilterMode::LowPass, patch.cutoffHz, patch.resonance),
      secondFactor_(patch.secondRatio * std::exp2(patch.secondDetuneCents / 1200.0)) {}

Samples Voice::render(double gateSeconds) {
    Envelope envelope(patch_.amp, std::llround(gateSeconds * kSampleRate));
    Samples out;
    out.reserve(static_cast<std::size_t>(envelope.lengthSamples()));
    const float gain = velocity_ * patch_.gain;
    for (std::int64_t i = 0; i < envelope.lengthSamples(); ++i) {
        if (i % kControlInterval == 0) {
            // Runs on the first sample too, since the second oscillator and noise levels are zero
            // until the controls are set.
            if (envelope.silent()) break;
            updateControls(static_cast<double>(i) / kSampleRate);
        }
        out.push_back(nextSample() * envelope.next() * gain);
    }
    return out;
}

void Voice::updateControls(double seconds) {
    // The glide starts at its full offset and dies away, while the bend starts at nothing and
    // grows to its full offset. With a time of zero the glide stays constant and the bend never
    // appears.
    double semitones = patch_.glideSemitones * fadeOut(seconds, patch_.glideTime) +
                       patch_.bendSemitones * (1.0 - fadeOut(seconds, patch_.bendTime));
    if (patch_.vibratoCents > 0.0f) {
        // Vibrato deepens in a straight line over the delay: halfway through, it has half its
        // depth.
        const double depth = patch_.vibratoDelay > 0.0f ? std::min(1.0, seconds / patch_.vibratoDelay) : 1.0;
        semitones += depth * patch_.vibratoCents / 100.0 * Oscillator::sine(seconds * patch_.vibratoHz);
    }
    const double frequency = baseFrequency_ * std::exp2(semitones / 12.0);
    first_.setFrequency(frequency);
    second_.setFrequency(frequency * secondFactor_);
    // Key tracking adds a share of the current frequency, so glide, bend and vibrato move the
    // cutoff as well.
    const double cutoff = patch_.cutoffHz + patch_.cutoffKeyTrack * frequency +
                          patch_.cutoffEnvelopeHz * fadeOut(seconds, patch_.filterDecay);
    filter_.setCutoff(static_cast<float>(cutoff));
    secondLevel_ = static_cast<float>(patch_.secondLevel * fadeOut(seconds, patch_.secondDecay));
    noiseLevel_ = static_cast<float>(patch_.noiseLevel * fadeOut(seconds, patch_.noiseDecay));
}

float Voice::nextSample() {
    float value = first_.next();
    if (secondLevel_ > 0.0f) value += secondLevel_ * second_.next();
    if (noiseLevel_ > 1e-5f) value += noiseLevel_ * noise_.next();
    return filter_.process(value);
}

}  // namespace synth
