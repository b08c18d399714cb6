#pragma once

#include <algorithm>
#include <cstdint>

namespace synth {

// Attack is a linear rise in seconds; decay and release are exponential time constants in seconds.
struct EnvelopeShape {
    float attack = 0.005f;
    float decay = 0.2f;
    float sustain = 1.0f;
    float release = 0.05f;
};

// Attack-decay-sustain-release level of one note, one sample at a time.
class Envelope {
public:
    Envelope(const EnvelopeShape& shape, std::int64_t gateSamples);

    float next();

    // Gate plus the release tail down to about -60 dB: the most samples the note can sound.
    std::int64_t lengthSamples() const { return length_; }

    // True once the level can no longer be heard and will not rise again.
    bool silent() const;

private:
    float sustain_;
    float attackStep_;
    float decayFactor_;
    float releaseFactor_;
    std::int64_t gate_;
    std::int64_t length_;
    std::int64_t position_ = 0;
    float level_ = 0.0f;
    bool attacking_ = true;
};

inline float Envelope::next() {
    if (position_ >= gate_) {
        level_ *= releaseFactor_;
    } else if (attacking_) {
        level_ = std::min(1.0f, level_ + attackStep_);
        attacking_ = level_ < 1.0f;
    } else {
        level_ = sustain_ + (level_ - sustain_) * decayFactor_;
    }
    ++position_;
    return level_;
}

}  // namespace synth
