#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "persistence/Profile.h"
#include "persistence/ProfileReader.h"
#include "persistence/ProfileSaveWriter.h"
#include "persistence/Sha256.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/services/AdvertisingClient.h"

namespace engine {
class Preferences;
class SceneObject;
class StorageSync;
struct Services;
}  // namespace engine

namespace holdfast {

struct BackgroundPart;

// The boot object and the process-wide settings every part of the game reads: the live profile,
// the language, the sound, music and vibration flags. It also keeps the profile file in step with
// the live profile, and the device settings in step with the preference store.
//
// Start-up order. The scene creates this object before every other one, so its creation steps
// run first: frame pacing, the profile path, the advertising client, the profile, the background
// templates, then the routine "oktosound". That routine waits, frame by frame, for the audio
// service to set soundloaded (at the end of its own creation) and then applies the stored
// preferences and sets `loaded`; the audio service's music loader waits for `loaded` in turn.
struct Params : engine::ComponentOf<Params> {
    static constexpr const char* TypeName = "Params";
    // Appended to the data folder to give GMPath.
    static constexpr const char* ProfileFileName = "/gamesave.save";
    // The configuration asset: the advertising game identifier and test flag, the web pages.
    static constexpr const char* ConfigAsset = "content/config";
    static constexpr const char* BackgroundFolder = "Background/";
    // Frame pacing fixed at boot: as fast as the device goes, never waiting for the display.
    static constexpr int TargetFrameRate = 800;
    static constexpr int VSyncCount = 0;
    // The language of a device in any other language, and of a stored code without a text table.
    static constexpr const char* DefaultLanguage = "en";

    static std::string GMPath;    // the profile file; empty until boot
    static Params* Instance;      // the boot object, once created
    static Profile profile;       // the live profile, never replaced: loading copies into it
    static std::string language;  // "en", "fr" or "it"
    static bool music;
    static bool sound;
    static bool vibrate;
    static bool soundloaded;  // the audio service's channels and effect clips exist

    // Writes the live profile to GMPath and records the file's digest under the preference "hash".
    // The frame only serialises the record: the profile's writer puts it on storage (on its own
    // thread once useBackgroundSaves is on) and the "save" event follows once it is durable. A
    // record equal to the one on storage, or on its way there, is not written again.
    static void SaveProfile();
    // At boot: copies the stored profile into the live one if the file's digest matches "hash";
    // otherwise, or without a file, saves the live (new-player) profile.
    void LoadProfile();
    // Reads the stream to its end through the digest: 64 uppercase hexadecimal digits.
    static std::string GetHash(Sha256& digest, std::istream& stream);
    // The stored and the computed digest are the same, whatever the letter case.
    static bool VerifyHash(const std::string& pref, const std::string& file);

    // Boot: frame pacing, profile path, advertising client, profile, background templates and
    // the routine "oktosound", in that order.
    void OnCreate() override;
    // The boot object goes with its scene, whose services the statics point to: the saves in flight
    // are finished while those exist, and the statics stop pointing at them.
    ~Params() override;
    // Waits for the audio service, then applies the stored preferences.
    engine::Routine oktosound();

    // Applies the stored settings and language, or writes the first launch's; then `loaded`.
    void LoadPrefs();
    // The device language as a text code: "fr", "it", or "en" for every other language.
    std::string AppLanguage();
    // Effects on or off: stored if changed, the two effect channels follow, the store is flushed.
    void ChangeSound(bool isone);
    // Music on or off: stored if changed, the music channels follow; next frame the lobby piece is
    // asked for (or none) and the store is flushed.
    engine::Routine ChangeMusic(bool isone);
    // Vibration on or off: stored if changed, the store is flushed.
    void ChangeVibrate(bool isone);
    // Two pulses half a second apart, if vibration is on.
    engine::Routine Vibration();
    // The finger picture the player chose, saved at once.
    void SelectFinger(int i);
    // The finger picture of the profile's choice; a choice outside Fingers is a fault.
    engine::SceneObject* getFinger();
    // The player's consent: kept in the profile, handed to the advertising client, saved.
    void PrivacyPolicyChanged(bool isOn);

    // The outside services the static operations use (preferences, event log, clock); set at boot.
    static void useServices(engine::Services* services) { services_ = services; }
    // Saves on the writer's own thread (the game), or written at once on the caller's (the default:
    // tests, and builds without threads). Switching finishes what the writer has first.
    static void useBackgroundSaves(bool background);
    // From now on a save is durable only once this storage has synced it (a browser's); nullptr: once it
    // is written. Finishes what the writer has first. The storage outlives the saves it is given.
    static void useStorageSync(engine::StorageSync* sync);
    // Passes on what the writer finished: the digest under "hash", the "flush" and "save" events, its
    // log lines. Main thread; every frame, and before anything reads the stored state.
    static void deliverSaves();
    // Waits until every save handed over is on storage (or failed), then delivers them: leaving,
    // going to the background, before the preferences are flushed and before a script looks.
    static void finishSaves();
    // Called on the main thread with the digest of each record once it is durable, right after the
    // "save" event: for a platform whose storage needs to hear of it (a browser's store). One at a
    // time; an empty function removes it.
    static void whenSaveDurable(std::function<void(const std::string& digest)> listener);
    // Finishes the saves, then brings every record of the digest in step ("hash" in the preferences
    // file, the second record): the game leaves or goes to the background. Writes nothing where they are.
    static void putSavesAtRest();
    // The number of the newest save handed over, and of the newest known durable (0: none yet); they
    // count SaveProfile calls that handed a record to the writer, from 1.
    static std::uint64_t lastSaveRequest();
    // Saves handed over but dropped for a newer one before they were written.
    static std::uint64_t coalescedSaves();
    static std::uint64_t lastDurableSave() { return durableSave_; }

    // Delivers finished saves.
    void Update() override;
    // Puts every static back to its value at program start (test fixtures).
    static void resetStatics();

    const engine::OperationTable& operations() const override;
    void remap(const engine::CloneMap& map) override;

    std::string gameId;       // the advertising game identifier, from the configuration
    bool testMode = false;    // handed to the advertising client, from the configuration
    ProfileReader formatter;  // reads the profile file
    engine::AdvertisingClient::MetaData gdprMetaData{"gdpr"};
    engine::AdvertisingClient::MetaData privacyMetaData{"privacy"};
    bool loaded = false;  // the stored preferences are applied; the music loader waits for it
    // Background tile templates per world, by the world's name.
    std::map<std::string, std::vector<BackgroundPart*>> BackgroundParts;
    std::vector<engine::SceneObject*> Fingers;  // finger pictures, by profile Finger; from the scene

private:
    void readConfiguration();
    void loadBackgroundParts();
    // The stored language, or DefaultLanguage when it is empty or has no text table.
    std::string usableLanguage(const std::string& code) const;
    static engine::Preferences* preferences();
    static void flushPreferences();
    static ProfileSaveWriter& saveWriter();
    static void deliver(const ProfileSaveWriter::Report& report);
    // The live record saved where none could be loaded, its records in step at once.
    static void saveNewPlayer();

    static engine::Services* services_;
    static std::unique_ptr<ProfileSaveWriter> saveWriter_;
    static engine::StorageSync* storageSync_;
    // The digest of the newest record on storage or on its way there; empty when not known.
    static std::string latestDigest_;
    static std::uint64_t durableSave_;
    static std::function<void(const std::string&)> durableListener_;
};

}  // namespace holdfast
