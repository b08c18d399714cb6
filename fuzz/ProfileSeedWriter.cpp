// Writes the seed files of the profile reader's fuzz corpus into the folder given.

#include <fstream>
#include <string>

#include "persistence/Profile.h"
#include "persistence/ProfileWriter.h"

namespace {

// The stream is a temporary that lives for this one statement, so the file is written out and
// closed before the function returns.
void write(const std::string& file, const holdfast::Profile& profile) {
    const auto bytes = holdfast::ProfileWriter().write(profile);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    // Takes exactly one argument, the folder. It has to exist already, since opening an output
    // stream creates a file but no folder.
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    write(folder + "/new-player.save", holdfast::Profile());

    // Each theme list has five entries and the booster list nine. The booster counts all differ,
    // so an entry read back from the wrong place would show.
    holdfast::Profile played;
    played.Version = "indev_05";
    played.first = false;
    played.Finger = 2;
    played.Money = 48'000;
    played.lastFreeCoins =
        holdfast::DateTime::fromCivil(2024, 5, 4, 12, 0, 0, holdfast::DateTime::Kind::Local);
    played.hasTheme({true, true, false, true, false});
    played.currentTheme(3);
    played.BestScore({120, 80, 0, 45, 0});
    played.TimeInGame({3600, 1200, 0, 800, 0});
    played.BoostersUsed({1, 2, 3, 4, 5, 6, 7, 8, 9});
    write(folder + "/played.save", played);
    return 0;
}
