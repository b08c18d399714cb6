/*
 * Provides the sample arithmetic used to build and finish signals: summing, measuring, scaling and
 * shaping the ends. Levels are linear inside the signals, and dbToGain and gainToDb convert at the
 * boundary.
 */
#include "Mixdown.h"

#include <algorithm>
#include <cmath>

namespace synth {

void Mixdown::mixInto(Samples& out, const Samples& part, std::size_t start, bool wrap, float gain) {
    // Also keeps the modulo below from dividing by zero.
    if (out.empty()) return;
    // With 10 samples in out, start 8 and a wrapping part of 4, the indices are 8, 9, 0 and 1.
    // Without wrap, a start past the end adds nothing.
    std::size_t index = wrap ? start % out.size() : start;
    for (const float value : part) {
        if (index >= out.size()) {
            if (!wrap) return;
            index = 0;
        }
        out[index++] += gain * value;
    }
}

void Mixdown::add(Samples& out, const Samples& other, float gain) {
    const std::size_t count = std::min(out.size(), other.size());
    for (std::size_t i = 0; i < count; ++i) out[i] += gain * other[i];
}

float Mixdown::peak(const Samples& signal) {
    float loudest = 0.0f;
    for (const float value : signal) loudest = std::max(loudest, std::abs(value));
    return loudest;
}

float Mixdown::rms(const Samples& signal) {
    if (signal.empty()) return 0.0f;
    // Summed in double, because a float total over a long loop would lose the small squares.
    double sum = 0.0;
    for (const float value : signal) sum += static_cast<double>(value) * value;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(signal.size())));
}

void Mixdown::scale(Samples& signal, float gain) {
    for (float& value : signal) value *= gain;
}

void Mixdown::normalise(Samples& signal, float peakDb) {
    const float loudest = peak(signal);
    if (loudest > 0.0f) scale(signal, dbToGain(peakDb) / loudest);
}

void Mixdown::trimTail(Samples& signal, float belowPeakDb) {
    // The limit is given as a positive number: 60 means a threshold of 0.001 times the peak. A
    // silent signal has threshold 0 and keeps its length, since no sample lies below it.
    const float threshold = peak(signal) * dbToGain(-belowPeakDb);
    std::size_t end = signal.size();
    while (end > 0 && std::abs(signal[end - 1]) < threshold) --end;
    signal.resize(end);
}

void Mixdown::fadeEdges(Samples& signal, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t size = signal.size();
    // Both fades are limited to the signal's length, and on a short signal they may overlap and
    // multiply. A fade of 0 samples skips its loop and so its division.
    const std::size_t fadeIn = std::min(size, static_cast<std::size_t>(fadeInSeconds * kSampleRate));
    const std::size_t fadeOut = std::min(size, static_cast<std::size_t>(fadeOutSeconds * kSampleRate));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        signal[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // Counts back from the end, so the last sample becomes exactly 0.
        signal[size - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

float Mixdown::dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

float Mixdown::gainToDb(float gain) {
    // The logarithm has no finite value at 0, so silence reports a fixed floor of -200 dB.
    return gain > 0.0f ? 20.0f * std::log10(gain) : -200.0f;
}

}  // namespace synth
