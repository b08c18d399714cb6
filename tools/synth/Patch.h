#pragma once

#include "Envelope.h"
#include "Oscillator.h"

namespace synth {

// The sound of a melodic instrument: two oscillators and a noise burst through an enveloped filter.
struct Patch {
    Waveform wave = Waveform::Saw;
    float pulseWidth = 0.5f;

    Waveform secondWave = Waveform::Sine;
    float secondPulseWidth = 0.5f;
    float secondRatio = 1.0f;  // frequency of the second oscillator relative to the note
    float secondDetuneCents = 0.0f;
    float secondLevel = 0.0f;
    float secondDecay = 0.0f;  // time constant in s; 0 keeps the second oscillator steady

    float noiseLevel = 0.0f;  // a breath or strike at the note's start
    float noiseDecay = 0.01f;

    EnvelopeShape amp;

    float cutoffHz = 12000.0f;
    float cutoffKeyTrack = 0.0f;    // cutoff grows by this many times the note's frequency
    float cutoffEnvelopeHz = 0.0f;  // extra cutoff at the start, fading with filterDecay
    float filterDecay = 0.1f;
    float resonance = 0.707f;

    float vibratoCents = 0.0f;
    float vibratoHz = 5.0f;
    float vibratoDelay = 0.0f;  // s before the vibrato has fully come in

    float glideSemitones = 0.0f;  // the note starts this far off and slides onto its pitch
    float glideTime = 0.01f;
    float bendSemitones = 0.0f;  // the pitch drifts this far away while the note lasts
    float bendTime = 0.5f;

    float gain = 1.0f;
};

}  // namespace synth
