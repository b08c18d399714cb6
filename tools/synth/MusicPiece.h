#pragma once

#include <cstddef>
#include <vector>

#include "Clip.h"
#include "Progression.h"
#include "Score.h"

namespace synth {

// The run music: one upbeat looping piece, mixed plain, muffled, rich or muffled and rich, at three tempos.
class MusicPiece {
public:
    MusicPiece();

    // The twelve run clips in catalogue order. They share one gain, so switching variant mid-run changes the
    // timbre, never the overall level.
    std::vector<Clip> renderVariants() const;

private:
    struct Stems {
        Samples core;  // melody, bass, chords and drums
        Samples rich;  // counter-melody, pad and extra percussion
    };

    Stems renderStems(std::size_t lengthSamples) const;
    Samples renderLayer(std::size_t lengthSamples, Layer layer) const;

    void writeMelodies();
    void writeBass();
    void writeChords();
    void writeDrums();
    void writeDrumBar(int bar);
    void writeExtraPercussion(int bar);

    Progression progression_;
    Score score_;
    int lead_ = 0;
    int counter_ = 0;
    int bass_ = 0;
    int stabs_ = 0;
    int pad_ = 0;
    int kick_ = 0;
    int snare_ = 0;
    int hat_ = 0;
    int openHat_ = 0;
    int crash_ = 0;
    int shaker_ = 0;
    int clap_ = 0;
    int tom_ = 0;
};

}  // namespace synth
