#include "platform/openal/OpenAlWaveRecording.h"

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

// The settings reader ends a line at a newline, cuts comments at '#', expands '$' and trims blanks, so
// a path with any of those would name some other file.
bool fitsInSettings(std::string_view path) {
    if (path.empty() || path.find_first_of("\n\r#$") != std::string_view::npos) return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !blank(path.front()) && !blank(path.back());
}

}  // namespace

std::optional<std::string> OpenAlWaveRecording::settingsFor(const std::filesystem::path& wavFile) {
    std::error_code error;
    const std::string path = std::filesystem::absolute(wavFile, error).string();
    if (error || !fitsInSettings(path)) return std::nullopt;
    // The file output sleeps half a period between mixes, and closing waits for that sleep to end:
    // short periods keep the wait at the end of a run to a couple of milliseconds.
    return "# A recording run: what the game plays goes into a file instead of a sound card.\n"
           "[general]\n"
           "drivers = wave\n"
           "channels = stereo\n"
           "sample-type = int16\n"
           "period_size = 256\n"
           "\n"
           "[wave]\n"
           "file = " +
           path + "\n";
}

std::optional<std::string> OpenAlWaveRecording::configure(const std::filesystem::path& wavFile,
                                                          const std::filesystem::path& configFile) {
    const auto settings = settingsFor(wavFile);
    if (!settings) return "cannot record into '" + wavFile.string() + "': unusable path";
    std::filesystem::path target = configFile;
    if (target.empty()) target = std::filesystem::path(wavFile) += ".conf";
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << *settings;
        out.close();
        if (!out) return "cannot write the recording settings '" + target.string() + "'";
    }
    std::error_code error;
    const std::string absoluteTarget = std::filesystem::absolute(target, error).string();
    if (error) return "cannot locate the recording settings '" + target.string() + "'";
    // Both, so that a driver list in the user's own settings cannot win over the file output.
    if (setenv("ALSOFT_CONF", absoluteTarget.c_str(), 1) != 0 || setenv("ALSOFT_DRIVERS", "wave", 1) != 0)
        return "cannot set the recording environment";
    return std::nullopt;
}

}  // namespace engine
