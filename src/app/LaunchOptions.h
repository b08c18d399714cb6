#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "base/DateTime.h"
#include "platform/services/AdsSetting.h"
#include "platform/services/StoreSetting.h"

namespace holdfast {

// What the command line asked for. Absent values mean "as a device would": the system clock and
// language, the platform's data folder.
struct LaunchOptions {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> events;
    std::optional<std::uint64_t> seed;
    std::optional<DateTime> now;
    std::optional<std::string> systemLanguage;
    engine::AdsSetting::Mode ads = engine::AdsSetting::Mode::Ready;
    engine::StoreSetting::Mode store = engine::StoreSetting::Mode::Ask;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> recordAudio;  // WAV of everything played (window mode)
    // Window mode: draw only the pictures a script's shots and --screenshot keep, written quickly.
    bool drawOnlyShots = false;
    bool autoplay = false;
    std::optional<std::int64_t> runs;             // autoplay: stop after this many finished runs
    std::optional<std::filesystem::path> report;  // autoplay: its report as JSON
    std::optional<std::int64_t> frames;
    std::optional<glm::ivec2> screenSize;  // pixels: the window's size, or the headless screen's
    std::filesystem::path assets;
};

}  // namespace holdfast
