/*
 * Supplies the names and lengths of the game's clips and registers a silent clip for each of them
 * in a Resources object. The two lists are the single source for this: addSilentGameClips walks
 * them, and tests compare dictionary sizes and built assets with them.
 */
#include "audio/GameClips.h"

#include "audio/Sound.h"
#include "platform/audio/AudioClip.h"
#include "platform/system/Resources.h"

namespace audiotest {

namespace {
// Tests on overlap and pitch time their steps against this half second, so another length would
// break them.
constexpr double EffectSeconds = 0.5;
constexpr double LobbySeconds = 40.0;
constexpr double Neutral = 47.352;
constexpr double Slowed = 60.024;
constexpr double Speed = 32.496;
}  // namespace

// Built on the first call and kept, so the reference stays valid. Names must be distinct, as the
// sound dictionary is expected to hold exactly this many entries.
const std::vector<std::string>& effectNames() {
    static const std::vector<std::string> names{
        "UICLICK", "UIOK",      "get1",   "pop",    "metal",  "FaucilHit", "loose", "win1",
        "win3",    "winultime", "sweep1", "sweep2", "sweep3", "windup",    "tick",  "chime"};
    return names;
}

// Four variants share each tempo.
const std::vector<MusicClip>& musicClips() {
    static const std::vector<MusicClip> clips{{"LobbyMusic", LobbySeconds},
                                              {"fc01", Neutral},
                                              {"fc02", Neutral},
                                              {"fc03", Neutral},
                                              {"fc04", Neutral},
                                              {"fc05", Slowed},
                                              {"fc06", Slowed},
                                              {"fc07", Slowed},
                                              {"fc08", Slowed},
                                              {"fc09", Speed},
                                              {"fc10", Speed},
                                              {"fc11", Speed},
                                              {"fc12", Speed}};
    return clips;
}

void addSilentGameClips(engine::Resources& resources) {
    for (const std::string& name : effectNames())
        resources.addClip(holdfast::Sound::SoundFolder, engine::AudioClip::silent(name, EffectSeconds));
    for (const MusicClip& clip : musicClips())
        resources.addClip(holdfast::Sound::MusicFolder, engine::AudioClip::silent(clip.name, clip.seconds));
}

}  // namespace audiotest
