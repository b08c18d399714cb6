#include "persistence/Params.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "persistence/ProfileFileStore.h"
#include "persistence/ProfileWriter.h"
#include "platform/Clock.h"
#include "platform/EventLog.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Services.h"

namespace holdfast {

std::string Params::GMPath;
Params* Params::Instance = nullptr;
Profile Params::profile;
std::string Params::language = "en";
bool Params::music = true;
bool Params::sound = true;
bool Params::vibrate = true;
bool Params::soundloaded = false;
engine::Services* Params::services_ = nullptr;

namespace {

engine::Preferences* preferencesOf(engine::Services* services) {
    return services != nullptr ? services->preferences : nullptr;
}

ReadResult<std::vector<std::uint8_t>> fileBytes(const std::filesystem::path& file) {
    using Result = ReadResult<std::vector<std::uint8_t>>;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return Result::failure("cannot be read: " + error.message());
    if (size > ProfileReader::MaxFileBytes)
        return Result::failure("too big: " + std::to_string(size) + " bytes");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in || in.peek() != std::char_traits<char>::eof()) return Result::failure("cannot be read whole");
    return bytes;
}

// A name beside the profile file that no earlier kept file uses: "gamesave.save.unreadable-<local time>".
std::filesystem::path asideName(const std::filesystem::path& file, DateTime now) {
    std::string stamp;
    for (const char c : now.toIso())
        if (c != '-' && c != ':') stamp.push_back(c);
    const std::string base = file.string() + ".unreadable-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code error;
    for (int copy = 2; std::filesystem::exists(candidate, error); ++copy)
        candidate = base + "-" + std::to_string(copy);
    return candidate;
}

// Progress the game cannot read is kept aside for a look later, never overwritten; the player
// goes on with a new profile.
void keepAside(const std::filesystem::path& file, DateTime now, const std::string& reason) {
    const auto aside = asideName(file, now);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    engine::Log::line(
        "profile file unreadable (" + reason + "); " +
        (error ? "could not keep it aside: " + error.message() : "kept as " + aside.filename().string()) +
        "; starting a new profile");
}

}  // namespace

void Params::SaveProfile() {
    engine::Preferences* preferences = preferencesOf(services_);
    if (GMPath.empty() || preferences == nullptr) {
        engine::Log::line("profile not saved: no profile path or preference store yet");
        return;
    }
    ProfileFileStore store(GMPath, *preferences);
    if (!store.save(ProfileWriter().write(profile))) return;
    if (services_->events != nullptr)
        services_->events->emit("save", {{"hash", preferences->GetString(ProfileFileStore::HashKey)}});
}

void Params::LoadProfile() {
    engine::Preferences* preferences = preferencesOf(services_);
    if (GMPath.empty() || preferences == nullptr) {
        engine::Log::line("profile not loaded: no profile path or preference store yet");
        return;
    }
    // A save cut short by a killed process is finished or dropped before the file is looked at.
    ProfileFileStore(GMPath, *preferences).settlePending();

    std::error_code error;
    if (!std::filesystem::exists(GMPath, error)) return SaveProfile();
    std::string computed;
    {
        std::ifstream in(GMPath, std::ios::binary);
        Sha256 digest;
        if (in) computed = GetHash(digest, in);
    }
    const engine::Clock* clock = services_->clock;
    const DateTime now = clock != nullptr ? clock->now() : engine::Clock::systemNow();
    if (computed.empty()) {
        keepAside(GMPath, now, "cannot be read");
        return SaveProfile();
    }
    const std::string stored = preferences->GetString(ProfileFileStore::HashKey, "");
    if (!VerifyHash(stored, computed)) return SaveProfile();

    const auto bytes = fileBytes(GMPath);
    auto loaded = bytes ? formatter.read(*bytes) : ReadResult<Profile>::failure(bytes.error());
    if (!loaded) {
        keepAside(GMPath, now, loaded.error());
        return SaveProfile();
    }
    profile.UpdateProfile(std::move(*loaded));
}

std::string Params::GetHash(Sha256& digest, std::istream& stream) {
    return digest.hexOf(stream);
}

bool Params::VerifyHash(const std::string& pref, const std::string& file) {
    return Sha256::sameHex(pref, file);
}

void Params::resetStatics() {
    GMPath.clear();
    Instance = nullptr;
    profile = Profile();
    language = "en";
    music = true;
    sound = true;
    vibrate = true;
    soundloaded = false;
    services_ = nullptr;
}

}  // namespace holdfast
