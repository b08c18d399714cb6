// The profile's file store: a save (write, sync, digest, preference flush, rename) is budgeted at
// 2 ms; the load runs once at boot. Serialising and reading alone are shown for comparison.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "persistence/Params.h"
#include "persistence/ProfileReader.h"
#include "persistence/ProfileWriter.h"
#include "platform/EventLog.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Services.h"

namespace {
using holdfast::Params;

// A data folder of its own, with the preference store and event log the saves go through.
class DataFolder {
public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "holdfast-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        folder_ = pattern;
        preferences_ = std::make_unique<engine::Preferences>(folder_ / "prefs.json", &events_);
        events_.setKeeping(false);
        services_.events = &events_;
        services_.preferences = preferences_.get();
        Params::resetStatics();
        Params::useServices(&services_);
        Params::GMPath = (folder_ / "gamesave.save").string();
        Params::profile.Money = 48'000;
        Params::profile.BestScore() = {120, 80, 0, 45, 0};
    }
    ~DataFolder() {
        Params::resetStatics();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
    engine::EventLog events_;
    std::unique_ptr<engine::Preferences> preferences_;
    engine::Services services_;
};

void SaveProfile(benchmark::State& state) {
    DataFolder data;
    for (auto _ : state) {
        ++Params::profile.NumberOfGames()[0];
        Params::SaveProfile();
    }
}
BENCHMARK(SaveProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadProfile(benchmark::State& state) {
    DataFolder data;
    Params::SaveProfile();
    Params boot;
    for (auto _ : state) boot.LoadProfile();
}
BENCHMARK(LoadProfile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void WriteProfileBytes(benchmark::State& state) {
    const holdfast::Profile profile;
    for (auto _ : state) benchmark::DoNotOptimize(holdfast::ProfileWriter().write(profile));
}
BENCHMARK(WriteProfileBytes)->Unit(benchmark::kMicrosecond);

void ReadProfileBytes(benchmark::State& state) {
    const auto bytes = holdfast::ProfileWriter().write(holdfast::Profile());
    for (auto _ : state) benchmark::DoNotOptimize(holdfast::ProfileReader().read(bytes));
}
BENCHMARK(ReadProfileBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
