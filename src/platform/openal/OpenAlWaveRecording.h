#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Sends everything the game plays into a WAV file instead of a sound card, so an automation run can
// keep what was heard. The mixer reads its settings once, when the process first uses it: configure
// before any device opens, then open the default device as usual. The file is complete once that
// device is closed.
class OpenAlWaveRecording {
public:
    // Writes mixer settings choosing the file output into configFile (beside wavFile when empty) and
    // points the environment at them. Nothing on success, else why it could not.
    static std::optional<std::string> configure(const std::filesystem::path& wavFile,
                                                const std::filesystem::path& configFile = {});

    // The settings text for that output file; nothing if the path cannot be written into settings.
    static std::optional<std::string> settingsFor(const std::filesystem::path& wavFile);
};

}  // namespace engine
