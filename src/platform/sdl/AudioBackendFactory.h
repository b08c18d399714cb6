#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;
class Resources;

// Where a window build's sound goes.
struct AudioOutputOptions {
    bool device = true;      // false: no mixer at all, the null backend on game time
    std::string deviceName;  // the output to open; empty for the system's default one
    // Everything played goes into this WAV file instead of a sound card. The file output mixes in
    // real time, so frames must follow the wall clock for the recording to match the game.
    std::optional<std::filesystem::path> record;
};

struct AudioOutput {
    std::unique_ptr<AudioBackend> backend;  // never null: the mixer, else the null backend
    bool onDevice = false;                  // the mixer is open (a sound card or the recording)
    // A recording was asked for and cannot be made; the backend is then the null one.
    std::optional<std::string> error;
};

// Opens the mixer as asked. A sound card that cannot be opened is logged in one line and the game
// plays on the null backend instead; a recording that cannot be made is an error. Call it before
// anything else opens a sound device, and keep the backend until the scene is gone: a recording is
// complete only once its backend is destroyed.
AudioOutput makeAudioBackend(const AudioOutputOptions& options);
// makeAudioBackend in two steps, so that the mixer may open on another thread while the window
// starts: first what goes into the process's environment (a recording's settings), an error when a
// recording cannot be set up; call it while no other thread runs. Then the opening, which logs
// through Log (a thread other than the main one holds its lines).
std::optional<std::string> prepareAudioOutput(const AudioOutputOptions& options);
AudioOutput openAudioOutput(const AudioOutputOptions& options);

// Decodes every clip of those resource folders and, on the mixer, uploads each one, so that no play
// ever waits for a clip; a clip uploaded, or any clip when there is no mixer, then drops the game's
// copy of its samples (its length stays). Run at boot, before the scene is built; gives how many
// clips there are.
std::size_t preloadClips(AudioBackend& backend, Resources& resources,
                         const std::vector<std::string>& folders);

}  // namespace engine
