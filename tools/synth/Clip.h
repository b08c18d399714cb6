#pragma once

#include <string>

#include "Samples.h"

namespace synth {

// One rendered clip: the game finds it as <folder>/<name>.wav.
struct Clip {
    std::string folder;
    std::string name;
    Samples samples;
};

}  // namespace synth
