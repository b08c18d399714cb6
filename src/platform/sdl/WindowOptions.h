#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/gles/GlApi.h"

namespace engine {

class AudioBackend;
class Input;
class Scene;

// How the game runs in a window. Absent values mean "as a device would".
struct WindowOptions {
    std::string title = "Holdfast";
    glm::ivec2 size{540, 960};  // portrait, in window points
    bool fullscreen = false;
    bool hidden = false;       // no visible window (tests, benchmarks)
    std::optional<GlApi> api;  // only this GL flavour; ES 3.0 then 3.3 core when absent
    // Anti-aliasing samples of the world; when absent 4 on a GPU and none on a software rasteriser,
    // where each sample costs as much as a whole frame's worth of shading.
    std::optional<int> multisamples;
    // Grade the world through an off-screen copy and a full-screen pass rather than in its shaders;
    // when absent, on a GPU only (the same picture, but a software rasteriser pays for every pixel).
    std::optional<bool> fullScreenGrading;

    // SDL's data folder for these names unless dataFolder is given.
    std::string organisation;
    std::string applicationName = "holdfast";
    std::optional<std::filesystem::path> dataFolder;
    // The device language (SDL's preferred locales) unless given.
    std::optional<std::string> systemLanguage;
    // Searched for the fonts before the system's font folders.
    std::vector<std::filesystem::path> fontFolders;

    std::optional<std::filesystem::path> screenshot;  // PNG of the last frame, written at the end
    std::optional<std::int64_t> frames;               // stop after this many frames
    std::optional<float> fixedDelta;                  // frame delta in seconds instead of the real one
    bool pace = true;  // sleep when ahead of the frame rate (with a fixed delta: of that step's rate)
    // Every frame runs the game, but only the pictures kept (the screenshot, a script's shots) are
    // drawn: for checks of those pictures on a software rasteriser, where drawing is most of a frame.
    bool drawOnlyKept = false;
    // The pictures kept are written quickly rather than small (a quarter larger or more): for checks
    // that read them back, not for pictures to publish.
    bool quickPictures = false;

    AudioBackend* audio = nullptr;  // updated once a frame with the game delta; not owned
};

// Optional hooks into the window's main loop.
struct WindowHooks {
    // Replaces the mouse and fingers as the source of the pointer (automation drives the game).
    std::function<void(Input&)> pointer;
    // Before each frame; returning false ends the loop as closing the window would.
    std::function<bool(Scene&)> beforeFrame;
    // The game goes to the background, or the loop ends (the window closed, the system or a hook
    // ended it) while the scene still exists: whatever must last is put on storage.
    std::function<void()> suspend;
    // Once the loop is over and the screenshot written, with the exit code so far, while the scene,
    // the window and the GL driver still stand: a game that has put away whatever must last may end
    // the process from here, sparing the teardown of what the system takes back anyway.
    std::function<void(int code)> leave;
};

}  // namespace engine
