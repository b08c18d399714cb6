#pragma once

#include <istream>
#include <string>

#include "persistence/Profile.h"
#include "persistence/ProfileReader.h"
#include "persistence/Sha256.h"
#include "platform/Component.h"

namespace engine {
struct Services;
}

namespace holdfast {

// The boot object and the process-wide settings every part of the game reads: the live profile,
// the language, the sound, music and vibration flags. It also keeps the profile file in step with
// the live profile. Its boot steps come with the boot sequence.
struct Params : engine::ComponentOf<Params> {
    static constexpr const char* TypeName = "Params";
    // Appended to the data folder to give GMPath.
    static constexpr const char* ProfileFileName = "/gamesave.save";

    static std::string GMPath;    // the profile file; empty until boot
    static Params* Instance;      // the boot object, once created
    static Profile profile;       // the live profile, never replaced: loading copies into it
    static std::string language;  // "en", "fr" or "it"
    static bool music;
    static bool sound;
    static bool vibrate;
    static bool soundloaded;  // the audio service's channels and effect clips exist

    // Writes the live profile to GMPath and records the file's digest under the preference "hash".
    static void SaveProfile();
    // At boot: copies the stored profile into the live one if the file's digest matches "hash";
    // otherwise, or without a file, saves the live (new-player) profile.
    void LoadProfile();
    // Reads the stream to its end through the digest: 64 uppercase hexadecimal digits.
    static std::string GetHash(Sha256& digest, std::istream& stream);
    // The stored and the computed digest are the same, whatever the letter case.
    static bool VerifyHash(const std::string& pref, const std::string& file);

    // The outside services the static operations use (preferences, event log, clock); set at boot.
    static void useServices(engine::Services* services) { services_ = services; }
    // Puts every static back to its value at program start (test fixtures).
    static void resetStatics();

    ProfileReader formatter;  // reads the profile file

private:
    static engine::Services* services_;
};

}  // namespace holdfast
