// Saves the profile over and over, each time with a recognisable counter, until it is killed.
//
//   profile_saver DATA_DIR
//
// It first boots the profile as the game does (the boot object's load) and prints what it found:
// "loaded N" when the file held the profile of save N whole, or "torn N" when some member does not
// belong to save N. Then, counting on from N, it hands save after save to the game's writer thread
// as fast as it can, and prints "saved N" once save N is reported durable. Saves handed over while
// one is being written are coalesced: most numbers are never written, and never printed.
// A complaint of the profile code in the debug log is printed as "trouble ..." on the way; the
// boot object's other lines (no configuration, no assets) do not concern the profile.

#include <unistd.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "base/DateTime.h"
#include "content/GameHost.h"
#include "persistence/Params.h"
#include "persistence/ProfileSnapshot.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/system/Log.h"

namespace {

using holdfast::Params;
using holdfast::Profile;

// Straight to the pipe, unbuffered: a line printed is a line the test sees, whenever the kill comes.
void say(const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, text.data(), text.size());
}

// Every member of the profile of save n follows from n.
void fillFrom(std::uint32_t n, Profile& profile) {
    profile.first = false;
    profile.hasAcceptedPrivacyPolicy = n % 2 == 1;
    profile.Money = n;
    profile.MoneyCollected = 2 * n;
    profile.MoneyBought = 3 * n;
    profile.ExtractionBoost = n % 7;
    profile.Shield = n % 5;
    profile.WeaponSlower = n % 3;
    profile.lastFreeCoins = holdfast::DateTime::fromTicks(static_cast<std::int64_t>(n) * 10'000'000,
                                                          holdfast::DateTime::Kind::Local);
    for (std::size_t world = 0; world < profile.hasTheme().size(); ++world) {
        const auto offset = static_cast<std::uint32_t>(world);
        profile.hasTheme()[world] = world == 0 || (n >> world) % 2 == 1;
        for (auto* list :
             {&profile.BestScore(), &profile.ResourceExtracted(), &profile.NumberOfGames(),
              &profile.BlocksTouched(), &profile.BlocksEmptied(), &profile.Death(), &profile.BoostersUsed()})
            (*list)[world] = n + offset;
        profile.TimeInGame()[world] = 1000ull * n + offset;
        profile.TimeOnBlock()[world] = 2000ull * n + offset;
    }
}

bool isSaveOf(std::uint32_t n, const Profile& profile) {
    Profile expected;
    fillFrom(n, expected);
    return holdfast::ProfileSnapshot::of(expected) == holdfast::ProfileSnapshot::of(profile);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: profile_saver DATA_DIR\n");
        return 2;
    }
    const std::filesystem::path dataFolder = argv[1];
    engine::Log::setSink([](std::string_view line) {
        if (line.starts_with("profile")) say("trouble " + std::string(line));
    });
    engine::HeadlessHost::Setup setup;
    setup.advertising = false;
    setup.store = false;
    setup.gameServices = false;
    engine::HeadlessHost host(setup);
    host.events().setKeeping(false);  // it saves until it is killed: nothing piles up in memory
    host.useDataFolder(dataFolder);
    holdfast::GameHost::saveInBackground();
    engine::Scene& scene = host.scene();
    scene.CreateObject("Params").AddComponent<Params>();
    scene.begin();

    const std::uint32_t loaded = Params::profile.Money;
    say((isSaveOf(loaded, Params::profile) || loaded == 0 ? "loaded " : "torn ") + std::to_string(loaded));
    std::map<std::uint64_t, std::uint32_t> saveOfRequest;
    std::uint64_t announced = Params::lastDurableSave();
    for (std::uint32_t n = loaded + 1;; ++n) {
        fillFrom(n, Params::profile);
        Params::SaveProfile();
        saveOfRequest[Params::lastSaveRequest()] = n;
        Params::deliverSaves();
        const std::uint64_t durable = Params::lastDurableSave();
        if (durable == announced) continue;
        announced = durable;
        // The boot's own save of a new player has no number of ours.
        if (const auto found = saveOfRequest.find(durable); found != saveOfRequest.end())
            say("saved " + std::to_string(found->second));
        saveOfRequest.erase(saveOfRequest.begin(), saveOfRequest.upper_bound(durable));
    }
}
