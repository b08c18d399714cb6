// Writes the seed files of the preference store's fuzz corpus into the folder given: stores as the
// game leaves them after a first launch, after a player changed every setting, and an empty one.

#include <filesystem>
#include <string>

#include "platform/system/Log.h"
#include "platform/system/Preferences.h"

namespace {

bool write(const std::filesystem::path& file, void (*fill)(engine::Preferences&)) {
    std::filesystem::remove(file);
    engine::Preferences preferences(file);
    fill(preferences);
    return preferences.Flush();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    engine::Log::setSink([](std::string_view) {});
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const bool written =
        write(folder / "empty.json", [](engine::Preferences&) {}) &&
        write(folder / "first-launch.json",
              [](engine::Preferences& p) {
                  p.SetInt("Sound", 1);
                  p.SetInt("Music", 1);
                  p.SetInt("Vibrate", 1);
                  p.SetString("Language", "en");
                  p.SetString("hash", "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
              }) &&
        write(folder / "settings-changed.json", [](engine::Preferences& p) {
            p.SetInt("Sound", 0);
            p.SetInt("Music", 0);
            p.SetInt("Vibrate", -2147483647 - 1);
            p.SetString("Language", "fr");
            p.SetString("hash", "");
            p.SetString("note",
                        "Pr\xc3\xa9"
                        "f\xc3\xa9rences \"quoted\" \\ \t\n");
        });
    return written ? 0 : 1;
}
