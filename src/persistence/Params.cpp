/*
 * Keeps the player's profile and device settings in static state, loads them at start and saves
 * them as they change. A save turns the profile into bytes and a digest, skips a record equal to
 * the last one, and submits it to a writer along with a copy of the preferences. Finished saves
 * come back as reports; delivering them puts the digest into the live preferences and informs the
 * listener. Loading verifies the digest, parses, and brings values into range, or sets the file
 * aside and starts a new profile. Services and the profile path must be set before either.
 */
#include "persistence/Params.h"

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <system_error>
#include <vector>

#include "audio/Sound.h"
#include "localisation/Translate.h"
#include "persistence/ProfileFileStore.h"
#include "persistence/ProfileWriter.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/services/AdvertisingClient.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/system/EventLog.h"
#include "platform/system/Log.h"
#include "platform/system/Preferences.h"
#include "platform/system/Resources.h"
#include "platform/system/StoredFile.h"
#include "playfield/BackgroundPart.h"
#include "vocabulary/ThemeEnum.h"

namespace holdfast {

std::string Params::GMPath;
Params* Params::Instance = nullptr;
Profile Params::profile;
std::string Params::language = "en";
bool Params::music = true;
bool Params::sound = true;
bool Params::vibrate = true;
bool Params::soundloaded = false;
// Null once the current instance is destroyed or the statics are reset, which is why the static
// methods test it before use.
engine::Services* Params::services_ = nullptr;
// Created on the first save or by useBackgroundSaves(); until then the methods that ask about
// saves report zero or do nothing.
std::unique_ptr<ProfileSaveWriter> Params::saveWriter_;
engine::StorageSync* Params::storageSync_ = nullptr;
// Digest of the record last submitted or loaded, not necessarily durable yet. Clearing it makes
// the next SaveProfile() write even an unchanged profile.
std::string Params::latestDigest_;
// Request number of the latest save whose report was delivered as durable.
std::uint64_t Params::durableSave_ = 0;
std::function<void(const std::string&)> Params::durableListener_;

namespace {

// Preference keys of the device settings; "Sound" missing marks the first launch.
constexpr const char* SoundKey = "Sound";
constexpr const char* MusicKey = "Music";
constexpr const char* VibrateKey = "Vibrate";
constexpr const char* LanguageKey = "Language";
constexpr const char* ConsentKey = "consent";

void enableChannel(engine::AudioSource* channel, bool enabled) {
    // Channels exist once the audio service is created; before that there is nothing to follow.
    if (channel != nullptr) channel->enabled = enabled;
}

engine::Preferences* preferencesOf(engine::Services* services) {
    return services != nullptr ? services->preferences : nullptr;
}

// A name beside the profile file that no earlier kept file uses: "gamesave.save.<why>-<local time>".
std::filesystem::path asideName(const std::filesystem::path& file, const std::string& why, DateTime now) {
    // Dashes and colons are dropped, so 07:08:09 becomes 070809; Windows does not allow a colon in
    // a file name.
    std::string stamp;
    for (const char c : now.toIso())
        if (c != '-' && c != ':') stamp.push_back(c);
    const std::string base = file.string() + "." + why + "-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code error;
    // The first clash gets "-2", the next "-3". If the existence check itself fails, exists()
    // returns false and the loop ends with the current candidate.
    for (int copy = 2; std::filesystem::exists(candidate, error); ++copy)
        candidate = base + "-" + std::to_string(copy);
    return candidate;
}

// Progress the game cannot read or trust is kept aside for a look later, never overwritten; the
// player goes on with a new profile.
void keepAside(const std::filesystem::path& file, DateTime now, const std::string& why,
               const std::string& reason) {
    const auto aside = asideName(file, why, now);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    engine::Log::line(
        "profile file " + why + " (" + reason + "); " +
        (error ? "could not keep it aside: " + error.message() : "kept as " + aside.filename().string()) +
        "; starting a new profile");
}

// The writer of the profile's saves; each record goes through the file store's steps on its thread.
std::unique_ptr<ProfileSaveWriter> makeSaveWriter(ProfileSaveWriter::Mode mode, engine::StorageSync* sync) {
    // It carries the digest on record from one save to the next: the copy of the preferences a
    // record brings was made before the save ahead of it finished.
    return std::make_unique<ProfileSaveWriter>(
        mode,
        [recorded = std::optional<std::string>()](ProfileSaveWriter::Record& record) mutable {
            engine::Preferences& stored = *record.preferences;
            // If save 2 is submitted while save 1 is still running, its copy holds the digest from
            // before save 1; the carried value replaces it. The first save of a writer has nothing
            // carried and uses the copy as it came.
            if (recorded) stored.SetString(ProfileFileStore::HashKey, *recorded);
            // The save ahead may have rewritten the file since the copy was made: what it holds is not known.
            stored.assumeStored("");
            ProfileSaveWriter::Report report;
            ProfileFileStore files(record.file, stored);
            report.durable = files.save(record.bytes);
            // Read back whether or not the save became durable, so the next record starts from the
            // digest this copy ended with.
            recorded = stored.GetString(ProfileFileStore::HashKey);
            report.digest = *recorded;
            report.preferencesFlushed = files.flushedPreferences();
            report.preferencesText = stored.storedText();
            return report;
        },
        sync);
}

}  // namespace

void Params::SaveProfile() {
    engine::Preferences* preferences = preferencesOf(services_);
    if (GMPath.empty() || preferences == nullptr) {
        engine::Log::line("profile not saved: no profile path or preference store yet");
        return;
    }
    // Must come before the comparison below: the report of a failed save clears latestDigest_, and
    // without that the same record would be taken for stored and skipped.
    deliverSaves();
    std::vector<std::uint8_t> bytes = ProfileWriter().write(profile);
    Sha256 digest;
    digest.update(bytes);
    const std::string digestText = Sha256::toHex(digest.finish());
    // The menu refreshes and saves at every boot: a record already stored is not written again.
    if (Sha256::sameHex(digestText, latestDigest_)) return;
    // Set at submission rather than on completion, so repeated calls while a save is under way do
    // not queue the same record again; deliver() takes it back if the save fails.
    latestDigest_ = digestText;
    ProfileSaveWriter::Record record;
    record.file = GMPath;
    record.bytes = std::move(bytes);
    // The writer changes the preferences it is given on its own thread, so it gets a copy; the
    // live store learns the outcome in deliver().
    record.preferences.emplace(preferences->copyWithoutEvents());
    saveWriter().submit(std::move(record));
    // Hands on whatever has finished by now; a save still running is reported by a later call,
    // such as the one in Update().
    deliverSaves();
}

ProfileSaveWriter& Params::saveWriter() {
    if (!saveWriter_) saveWriter_ = makeSaveWriter(ProfileSaveWriter::Mode::AtOnce, storageSync_);
    return *saveWriter_;
}

void Params::useBackgroundSaves(bool background) {
    const auto mode = background ? ProfileSaveWriter::Mode::Background : ProfileSaveWriter::Mode::AtOnce;
    // Without a writer this does not return early, so one is created here even for the AtOnce
    // mode.
    if (saveWriter_ && saveWriter_->mode() == mode) return;
    // The digest carried from save to save goes away with the old writer. Finishing first delivers
    // the last durable one to the live preferences, where the next record's copy picks it up.
    finishSaves();
    saveWriter_ = makeSaveWriter(mode, storageSync_);
}

void Params::useStorageSync(engine::StorageSync* sync) {
    if (sync == storageSync_) return;
    finishSaves();
    storageSync_ = sync;
    // A writer receives the sync pointer when it is made, so an existing one is rebuilt in the
    // same mode. If there is none yet, saveWriter() passes the new pointer later.
    if (saveWriter_) saveWriter_ = makeSaveWriter(saveWriter_->mode(), storageSync_);
}

std::uint64_t Params::lastSaveRequest() {
    return saveWriter_ ? saveWriter_->requests() : 0;
}

std::uint64_t Params::coalescedSaves() {
    return saveWriter_ ? saveWriter_->coalesced() : 0;
}

void Params::deliverSaves() {
    if (!saveWriter_) return;
    for (const ProfileSaveWriter::Report& report : saveWriter_->takeReports()) deliver(report);
}

void Params::finishSaves() {
    if (!saveWriter_) return;
    // Waiting comes first: reports taken before the writer is idle would miss those of the saves
    // still running.
    saveWriter_->waitUntilIdle();
    deliverSaves();
}

void Params::whenSaveDurable(std::function<void(const std::string& digest)> listener) {
    durableListener_ = std::move(listener);
}

void Params::saveNewPlayer() {
    SaveProfile();
    putSavesAtRest();
}

// Waits for the saves, then tells the file store that the digest on record is the loaded one, as
// LoadProfile() does after a good read. The digest reaches the live store through deliver(), so
// finishSaves() has to run first; an empty one means there is nothing to record.
void Params::putSavesAtRest() {
    finishSaves();
    engine::Preferences* store = preferences();
    if (GMPath.empty() || store == nullptr) return;
    const std::string digest = store->GetString(ProfileFileStore::HashKey);
    if (!digest.empty()) ProfileFileStore(GMPath, *store).recordLoaded(digest);
}

void Params::deliver(const ProfileSaveWriter::Report& report) {
    for (const std::string& line : report.logLines) engine::Log::line(line);
    engine::Preferences* store = preferences();
    // The writer's copy wrote the preferences file, so the live store is told what text the file
    // now holds. This happens for a failed save too, since the flush may have gone through before
    // the failure.
    if (store != nullptr && report.preferencesFlushed) store->assumeStored(report.preferencesText);
    // Only a failure of the newest request clears latestDigest_. If request 4 fails after request
    // 5 was submitted, the digest already belongs to 5 and must stay.
    if (!report.durable) {
        // The next save of the same record tries again.
        if (report.request == saveWriter_->requests()) latestDigest_.clear();
        return;
    }
    durableSave_ = report.request;
    if (store != nullptr) store->SetString(ProfileFileStore::HashKey, report.digest);
    // The event order follows the steps on storage: the flush is announced before the save.
    if (engine::EventLog* events = services_ != nullptr ? services_->events : nullptr) {
        if (report.preferencesFlushed) events->emit("flush");
        events->emit("save", {{"hash", report.digest}});
    }
    // Called last, when the live preferences already hold the digest that the listener is given.
    if (durableListener_) durableListener_(report.digest);
}

void Params::Update() {
    deliverSaves();
}

// Each way out before the end either leaves the profile alone because path or store is missing, or
// goes through saveNewPlayer() or a second LoadProfile(). Saves under way are finished first, so
// the file is not read while the writer works on it.
void Params::LoadProfile() {
    engine::Preferences* preferences = preferencesOf(services_);
    if (GMPath.empty() || preferences == nullptr) {
        engine::Log::line("profile not loaded: no profile path or preference store yet");
        return;
    }
    // What is on storage is learnt afresh.
    finishSaves();
    // Otherwise a profile equal to the last one saved would be skipped by saveNewPlayer(),
    // although its file may be gone.
    latestDigest_.clear();
    ProfileFileStore store(GMPath, *preferences);
    // A save cut short by a killed process is finished or dropped before the file is looked at.
    store.settlePending();

    const engine::StoredFile::Contents contents =
        engine::StoredFile::read(GMPath, ProfileReader::MaxFileBytes);
    // Tested before the general failure below: with no file there is nothing to keep aside.
    if (contents.missing) return saveNewPlayer();
    const engine::Clock* clock = services_->clock;
    const DateTime now = clock != nullptr ? clock->now() : engine::Clock::systemNow();
    if (!contents) {
        keepAside(GMPath, now, "unreadable", contents.error);
        return saveNewPlayer();
    }
    // Digest and parser work on the same bytes in memory; the file is not read again between the
    // check and the parse.
    const std::string computed = ProfileFileStore::digestOf(*contents.bytes);
    // Any record will do: "hash" lags while the game runs, and is lost with a damaged preferences file.
    const bool verified = VerifyHash(preferences->GetString(ProfileFileStore::HashKey, ""), computed) ||
                          VerifyHash(store.sidecar().read(), computed) || store.hasDigestName(computed);
    // Bytes that match no record leave here and do not reach the parser.
    if (!verified) {
        // Moving the file away first frees its name for the save that may be put back, and keeps
        // the repeated LoadProfile() from meeting the same bytes.
        keepAside(GMPath, now, "unverified", "its digest is not the one recorded for it");
        // A kill can leave the newest save's rename on storage without its digest name: the save
        // before it, still under its own name, is put back and loaded.
        if (store.restoreNamedSave()) return LoadProfile();
        return saveNewPlayer();
    }
    auto loaded = formatter.read(*contents.bytes);
    // A matching digest shows only that these are the recorded bytes, not that the reader
    // understands them, so parsing can still fail.
    if (!loaded) {
        keepAside(GMPath, now, "unreadable", loaded.error());
        return saveNewPlayer();
    }
    // Recorded only after the parse succeeded, so a file that cannot be read is not marked as
    // loaded.
    store.recordLoaded(computed);
    profile.UpdateProfile(std::move(*loaded));
    // Fingers is empty only where no scene supplied the pictures; then their number is unknown.
    const auto fingers = Fingers.empty() ? std::nullopt : std::optional<std::size_t>(Fingers.size());
    const std::string corrected = profile.bringIntoRange(fingers);
    if (!corrected.empty()) engine::Log::line("profile values out of range brought back: " + corrected);
    // This is the digest of the file, not of the corrected profile. If values were brought back
    // into range, the next SaveProfile() gets different bytes and writes them.
    latestDigest_ = computed;
}

std::string Params::GetHash(Sha256& digest, std::istream& stream) {
    return digest.hexOf(stream);
}

bool Params::VerifyHash(const std::string& pref, const std::string& file) {
    return Sha256::sameHex(pref, file);
}

Params::~Params() {
    // The statics belong to the current instance; destroying one that has been replaced must not
    // take them from its successor.
    if (Instance != this) return;
    // Done while services_ is still set, because delivering the reports needs the preferences and
    // the event log.
    finishSaves();
    Instance = nullptr;
    services_ = nullptr;
}

void Params::OnCreate() {
    Instance = this;
    // Comes before everything below, which reads services_ without testing it.
    useServices(&scene().services());
    engine::Application* application = services_->application;
    if (application != nullptr) {
        application->setTargetFrameRate(TargetFrameRate);
        application->setSleepTimeout(engine::Application::SleepNever);
        application->setVSyncCount(VSyncCount);
    }
    // Folder and name are joined as plain text, with no separator added here. With GMPath empty,
    // LoadProfile() and SaveProfile() log a line and return.
    if (application != nullptr && !application->dataFolder().empty())
        GMPath = application->dataFolder().string() + ProfileFileName;
    else
        engine::Log::line("no data folder: the profile stays in memory");
    // Runs before the advertising service starts, because gameId and testMode come from it.
    readConfiguration();
    if (services_->advertising != nullptr) services_->advertising->initialise(gameId, testMode);
    LoadProfile();
    loadBackgroundParts();
    // Started by name, so the text must match the entry in operations().
    StartCoroutine("oktosound");
}

void Params::readConfiguration() {
    const engine::Resources* resources = services_->resources;
    const std::optional<std::string> text = resources ? resources->loadText(ConfigAsset) : std::nullopt;
    if (!text) {
        engine::Log::line(std::string("configuration '") + ConfigAsset +
                          "' missing: advertising game id unset");
        return;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text->data(), text->size());
    // In pugixml a missing child is a null node whose own children are null too, so the single
    // test below covers both elements.
    const pugi::xml_node advertising = document.child("config").child("advertising");
    if (!parsed || !advertising) {
        engine::Log::line(std::string("configuration '") + ConfigAsset +
                          "' unreadable: " + (parsed ? "no advertising entry" : parsed.description()));
        return;
    }
    // A missing gameId attribute gives empty text, and a missing testMode counts as false.
    gameId = advertising.attribute("gameId").as_string();
    testMode = advertising.attribute("testMode").as_bool(false);
}

void Params::loadBackgroundParts() {
    BackgroundParts.clear();
    const engine::Resources* resources = services_->resources;
    for (const std::string_view world : ThemeNames) {
        const std::string name(world);
        // Every theme gets an entry, an empty list when there are no resources, so a lookup by
        // theme name finds its key either way.
        BackgroundParts[name] = resources ? resources->loadAll<BackgroundPart>(BackgroundFolder + name)
                                          : std::vector<BackgroundPart*>{};
    }
}

// Looks once per frame. LoadPrefs() switches the audio channels, and enableChannel() would pass
// over channels that do not exist yet.
engine::Routine Params::oktosound() {
    while (!soundloaded) co_await engine::NextFrame{};
    LoadPrefs();
}

engine::Preferences* Params::preferences() {
    return preferencesOf(services_);
}

void Params::flushPreferences() {
    // The writer writes the preferences file too: one writer at a time, the newest digest in it.
    finishSaves();
    if (engine::Preferences* store = preferences()) store->Flush();
}

void Params::LoadPrefs() {
    engine::Preferences* store = preferences();
    if (store != nullptr && store->HasKey(SoundKey)) {
        language = usableLanguage(store->GetString(LanguageKey, ""));
        // Only a stored 1 means on; a missing key or another number reads as off, here and for the
        // two settings below.
        sound = store->GetInt(SoundKey, 0) == 1;
        music = store->GetInt(MusicKey, 0) == 1;
        vibrate = store->GetInt(VibrateKey, 0) == 1;
        // Both find their value unchanged: no key is written, the channels follow, the store is flushed.
        ChangeSound(sound);
        ChangeVibrate(vibrate);
    } else {
        // Taken on the first launch, and also when there is no store; then the defaults live in
        // memory only.
        const std::string deviceLanguage = AppLanguage();
        if (store != nullptr) {
            store->SetInt(MusicKey, 1);
            store->SetInt(SoundKey, 1);
            store->SetInt(VibrateKey, 1);
            store->SetString(LanguageKey, deviceLanguage);
        }
        music = sound = vibrate = true;
        language = deviceLanguage;
        flushPreferences();
    }
    // Set last on both paths, when language and switches have their values.
    loaded = true;
}

std::string Params::usableLanguage(const std::string& code) const {
    // The resource loader refuses paths that leave the asset folder, so any stored text is safe to try.
    const engine::Resources* resources = services_ != nullptr ? services_->resources : nullptr;
    // Without a resource service the table cannot be looked up, and any code that is not empty is
    // accepted.
    if (code.empty() || (resources != nullptr && !resources->loadText(Translate::TableFolder + code))) {
        engine::Log::line("stored language '" + code + "' has no text table; using " + DefaultLanguage);
        return DefaultLanguage;
    }
    return code;
}

std::string Params::AppLanguage() {
    const engine::Application* application = services_ != nullptr ? services_->application : nullptr;
    std::string code = application != nullptr ? application->systemLanguage() : std::string();
    // "fr", "fr-CA", "FR_fr" all name French.
    code = code.substr(0, code.find_first_of("-_"));
    // tolower() is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code == "fr" || code == "it") return code;
    return DefaultLanguage;
}

void Params::ChangeSound(bool isone) {
    engine::Preferences* store = preferences();
    // Compares with the old value, so it must stay ahead of the assignment below. The key is
    // written only on a change, while the flush at the end runs either way.
    if (isone != sound && store != nullptr) store->SetInt(SoundKey, isone ? 1 : 0);
    sound = isone;
    enableChannel(Sound::AS_Sound, isone);
    enableChannel(Sound::AS_Sound2, isone);
    flushPreferences();
}

engine::Routine Params::ChangeMusic(bool isone) {
    engine::Preferences* store = preferences();
    if (isone != music && store != nullptr) store->SetInt(MusicKey, isone ? 1 : 0);
    music = isone;
    enableChannel(Sound::AS_Music, isone);
    enableChannel(Sound::AS_Music2, isone);
    // Gives the channels a frame between being switched and being asked to play; the key set above
    // is flushed only after it.
    co_await engine::NextFrame{};
    // With music already off, asking for none changes nothing: the disabled channels are the silence.
    Sound::PlayMusic(isone ? MusicState::Lobby : MusicState::None);
    flushPreferences();
}

void Params::ChangeVibrate(bool isone) {
    engine::Preferences* store = preferences();
    if (isone != vibrate && store != nullptr) store->SetInt(VibrateKey, isone ? 1 : 0);
    vibrate = isone;
    flushPreferences();
}

engine::Routine Params::Vibration() {
    // The setting is read once, at the start; turning it off later does not stop a routine already
    // running.
    if (!vibrate) co_return;
    engine::Application* application = services_ != nullptr ? services_->application : nullptr;
    // Two pulses: at 0 and at 0.5 seconds, each followed by a wait; at 1.0 the loop ends.
    for (float elapsed = 0.0f; elapsed < 1.0f; elapsed += 0.5f) {
        if (application != nullptr) application->Vibrate();
        co_await engine::WaitForSeconds{0.5f};
    }
}

void Params::SelectFinger(int i) {
    profile.Finger = i;
    SaveProfile();
}

engine::SceneObject* Params::getFinger() {
    const std::int32_t finger = profile.Finger;
    // With five pictures, 0 to 4 pass and 5 throws; with none, every index does. LoadProfile()
    // cannot check the upper bound when the list is empty, so it is tested again here.
    if (finger < 0 || static_cast<std::size_t>(finger) >= Fingers.size())
        throw engine::Fault("finger " + std::to_string(finger) + " is not one of the " +
                            std::to_string(Fingers.size()) + " finger pictures");
    return Fingers[static_cast<std::size_t>(finger)];
}

void Params::PrivacyPolicyChanged(bool isOn) {
    profile.hasAcceptedPrivacyPolicy = isOn;
    // Both metadata sets carry the consent as text, not as a boolean.
    const char* consent = isOn ? "true" : "false";
    gdprMetaData.Set(ConsentKey, consent);
    privacyMetaData.Set(ConsentKey, consent);
    // Without an advertising service the choice is still kept in the metadata and saved with the
    // profile.
    if (engine::AdvertisingClient* advertising = services_ != nullptr ? services_->advertising : nullptr) {
        advertising->setMetaData(gdprMetaData);
        advertising->setMetaData(privacyMetaData);
    }
    engine::Log::line(std::string("PrivacyPolicy = ") + (isOn ? "True" : "False"));
    SaveProfile();
}

const engine::OperationTable& Params::operations() const {
    // Built on the first call and shared by all instances afterwards.
    static const engine::OperationTable table = [] {
        engine::OperationTable named = engine::OperationsOf<Params>()
                                           .op("LoadProfile", &Params::LoadProfile)
                                           .op("LoadPrefs", &Params::LoadPrefs)
                                           .op("AppLanguage", &Params::AppLanguage)
                                           .op("ChangeSound", &Params::ChangeSound)
                                           .op("ChangeVibrate", &Params::ChangeVibrate)
                                           .op("SelectFinger", &Params::SelectFinger)
                                           .op("getFinger", &Params::getFinger)
                                           .op("PrivacyPolicyChanged", &Params::PrivacyPolicyChanged)
                                           .routine("oktosound", &Params::oktosound)
                                           .routine("ChangeMusic", &Params::ChangeMusic)
                                           .routine("Vibration", &Params::Vibration);
        // SaveProfile() is static and has no member pointer to register, so a lambda that ignores
        // the component and argument stands in.
        named.addOperation("SaveProfile", [](engine::Component&, const engine::Argument&) { SaveProfile(); });
        return named;
    }();
    return table;
}

void Params::remap(const engine::CloneMap& map) {
    // Iterates by reference, here and below, because the stored pointers themselves have to be
    // replaced by their mapped ones.
    for (engine::SceneObject*& finger : Fingers) finger = map.map(finger);
    for (auto& [world, parts] : BackgroundParts)
        for (BackgroundPart*& part : parts) part = map.map(part);
}

void Params::resetStatics() {
    // What the writer still holds is written; nothing is delivered to services that may be gone.
    saveWriter_.reset();
    // Cleared only after the writer is gone, since the writer was given this pointer and may need
    // it for its last save.
    storageSync_ = nullptr;
    latestDigest_.clear();
    durableSave_ = 0;
    durableListener_ = nullptr;
    GMPath.clear();
    Instance = nullptr;
    profile = Profile();
    // These repeat the initial values at the top of the file; a changed default has to be changed
    // in both places.
    language = "en";
    music = true;
    sound = true;
    vibrate = true;
    soundloaded = false;
    services_ = nullptr;
}

}  // namespace holdfast
