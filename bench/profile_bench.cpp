// The profile's file store: a save, from the record handed over to the record durable, beside the
// floor of the same work: a plain program's crash-safe write of a file of the same size, with two
// syncs (the file, then its folder after the rename) and with four (as if a second file, the
// preferences, were written the same way in between); the ratio is `SaveProfile` over
// `CrashSafeWriteFloor/syncs:2`. The load runs once at boot. Serialising and reading alone are
// shown for comparison.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/GameHost.h"
#include "persistence/Params.h"
#include "persistence/ProfileReader.h"
#include "persistence/ProfileWriter.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/system/Log.h"

namespace {
using holdfast::Params;

// A data folder of its own on the headless host, with the preference store and event log the saves
// go through.
class DataFolder {
public:
    DataFolder() : folder_(freshFolder()), host_(storageOnly()) {
        host_.useDataFolder(folder_);
        host_.events().setKeeping(false);
        holdfast::GameHost::resetStatics();
        Params::useServices(&host_.services());
        Params::GMPath = (folder_ / "gamesave.save").string();
        Params::profile.Money = 48'000;
        Params::profile.BestScore() = {120, 80, 0, 45, 0};
    }
    ~DataFolder() {
        holdfast::GameHost::resetStatics();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    static std::filesystem::path freshFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "holdfast-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        return pattern;
    }
    static engine::HeadlessHost::Setup storageOnly() {
        engine::HeadlessHost::Setup setup;
        setup.advertising = false;
        setup.store = false;
        setup.gameServices = false;
        return setup;
    }

    std::filesystem::path folder_;
    engine::HeadlessHost host_;
};

void SaveProfile(benchmark::State& state) {
    DataFolder data;
    for (auto _ : state) {
        ++Params::profile.NumberOfGames()[0];
        Params::SaveProfile();
        Params::finishSaves();
    }
}
BENCHMARK(SaveProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least a crash-safe replacement of one small file costs: write a temporary file, sync it,
// rename it over the old one, sync the folder. With four syncs, a second file is replaced the same
// way first.
void writeSynced(const std::string& file, const std::vector<char>& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0)
        throw std::runtime_error("floor write failed");
    ::close(fd);
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
}

void CrashSafeWriteFloor(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "holdfast-floor-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    const std::filesystem::path folder = pattern;
    const auto bytes = holdfast::ProfileWriter().write(holdfast::Profile());
    std::vector<char> content(bytes.begin(), bytes.end());
    const std::string file = (folder / "file").string();
    const std::string second = (folder / "second").string();
    for (auto _ : state) {
        ++content[content.size() / 2];
        if (state.range(0) == 4) {
            writeSynced(second + ".tmp", content);
            ::rename((second + ".tmp").c_str(), second.c_str());
            syncFolder(folder);
        }
        writeSynced(file + ".tmp", content);
        ::rename((file + ".tmp").c_str(), file.c_str());
        syncFolder(folder);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(CrashSafeWriteFloor)
    ->ArgName("syncs")
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
