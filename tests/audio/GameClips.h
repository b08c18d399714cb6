#pragma once

#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace audiotest {

// Every effect the game plays by name.
const std::vector<std::string>& effectNames();

struct MusicClip {
    std::string name;
    double seconds;  // one pass of the piece at the variant's tempo
};
// The lobby piece and the twelve run variants, with the lengths their tempo gives them.
const std::vector<MusicClip>& musicClips();

// Silent stand-ins under every effect and music name, of the right lengths, added in memory: the
// audio service then finds every clip it looks up without a file being read.
void addSilentGameClips(engine::Resources& resources);

}  // namespace audiotest
