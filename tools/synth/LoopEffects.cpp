/*
 * Implements the two loop effects so that no audible seam appears where the end meets the start.
 * Both pass their samples through filterRound, which gives a filter its state from the loop's end
 * before the first output is kept.
 */
#include "LoopEffects.h"

#include <algorithm>

#include "OnePoleFilter.h"
#include "StateVariableFilter.h"

namespace synth {

namespace {

constexpr float kMuffleCutoffHz = 850.0f;
constexpr float kMuffleResonance = 1.1f;  // a slight bump at the cutoff: the hollow sound of the bubble
constexpr float kMuffleTopCutoffHz = 2400.0f;
constexpr int kEchoPasses = 2;  // the second pass gives the start the repeats of the end

}  // namespace

template <typename Filter>
void LoopEffects::filterRound(Samples& loop, Filter&& filter) {
    // Loops shorter than a second are warmed on their whole length. The warm-up discards its
    // output and must come first, while the tail still holds unfiltered samples.
    const std::size_t warmUp = std::min<std::size_t>(loop.size(), kSampleRate);
    for (std::size_t i = loop.size() - warmUp; i < loop.size(); ++i) filter(loop[i]);
    for (float& value : loop) value = filter(value);
}

void LoopEffects::muffle(Samples& loop) {
    if (loop.empty()) return;
    StateVariableFilter body(FilterMode::LowPass, kMuffleCutoffHz, kMuffleResonance);
    OnePoleFilter top(kMuffleTopCutoffHz);
    filterRound(loop, [&](float value) { return top.lowPass(body.process(value)); });
}

Samples LoopEffects::echo(const Samples& dry, std::size_t delaySamples, float feedback, float toneHz) {
    const std::size_t size = dry.size();
    Samples wet(size, 0.0f);
    // A delay of 0 would start reading one past the end, and one above size would underflow the
    // subtraction below.
    if (size == 0 || delaySamples == 0 || delaySamples >= size) return wet;
    for (int pass = 0; pass < kEchoPasses; ++pass) {
        // With size 8 and delay 2, wet[0] reads index 6, wet[1] reads 7 and wet[2] wraps to 0.
        std::size_t source = size - delaySamples;
        for (std::size_t i = 0; i < size; ++i) {
            wet[i] = feedback * (dry[source] + wet[source]);
            if (++source == size) source = 0;
        }
    }
    OnePoleFilter tone(toneHz);
    filterRound(wet, [&](float value) { return tone.lowPass(value); });
    return wet;
}

}  // namespace synth
