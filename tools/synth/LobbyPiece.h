#pragma once

#include "Clip.h"
#include "Progression.h"
#include "Score.h"

namespace synth {

// The lobby music: a calm, warm loop that plays while the player browses the menus.
class LobbyPiece {
public:
    LobbyPiece();

    Clip render() const;

private:
    void writeMelody();
    void writeHarmony();
    void writeDrums();

    Progression progression_;
    Score score_;
    int bell_ = 0;
    int keys_ = 0;
    int pad_ = 0;
    int bass_ = 0;
    int kick_ = 0;
    int rim_ = 0;
    int shaker_ = 0;
};

}  // namespace synth
