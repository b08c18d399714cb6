// Whole processes of the game against floor programs, each pair timed side by side in one run so
// the ratio holds on a busy machine: the game and its floor take turns, iteration by iteration.
//   HeadlessBoot   `holdfast --headless --frames 1` against reading every asset file whole
//   WindowBoot     `holdfast --frames 1` in a window with the mixer against opening SDL2, GL and
//                  OpenAL, clearing and swapping once (gameCpuMs, floorCpuMs: processor time of both)
//   WindowMemory   peak resident size of 400 frames in a window with the mixer playing the music
//   Autoplay       the bot playing 20 runs: game seconds per processor second (xRealTime)
//   ScriptedSession a whole scripted session (menu_loop.hf): game seconds per processor second, with
//                  its boot and without it (xRealTimeWithoutBoot)
// HOLDFAST_BIN runs another build of the game (to measure a before beside an after). HOLDFAST_BEFORE_BIN
// adds a second build to the boot cases' turns (floor, one build, the other ...), so a before and an
// after come from the same run (counters beforeMs, xFloorBefore, beforeCpuMs). Run the window cases
// with SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Finished {
    double wallSeconds = 0.0;
    double processorSeconds = 0.0;
    double peakMegabytes = 0.0;
};

std::string gameBinary() {
    const char* other = std::getenv("HOLDFAST_BIN");
    return other && *other ? other : HOLDFAST_EXECUTABLE;
}

// The build to time beside the game in the boot cases; empty for none.
std::string beforeBinary() {
    const char* before = std::getenv("HOLDFAST_BEFORE_BIN");
    return before && *before ? before : "";
}

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs the program to its end with its output thrown away; throws if it fails.
Finished run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + arguments[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed (status " + std::to_string(status) + ")");
    return {std::chrono::duration<double>(end - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// A returning player's data folder, made by a first run so that every timed run reads a profile.
class DataFolder {
public:
    explicit DataFolder(const std::string& name, bool window = false,
                        const std::string& binary = gameBinary())
        : path_(fs::temp_directory_path() / ("holdfast-process-bench-" + name)) {
        fs::remove_all(path_);
        std::vector<std::string> first{binary, "--data-dir", path_.string(), "--frames", "2"};
        if (!window) first.insert(first.begin() + 1, "--headless");
        run(first);
    }
    ~DataFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Timings {
    std::vector<double> wall;
    std::vector<double> processor;
    double peak = 0.0;

    void add(const Finished& finished) {
        wall.push_back(finished.wallSeconds);
        processor.push_back(finished.processorSeconds);
        peak = std::max(peak, finished.peakMegabytes);
    }
};

// Game and floor in turns (and the build before, when given, between them, first every other
// iteration); the timed figure is the game's, the floor's and the ratios are counters.
void againstFloor(benchmark::State& state, const std::vector<std::string>& game,
                  const std::vector<std::string>& floor, const std::vector<std::string>& before = {}) {
    Timings games;
    Timings floors;
    Timings befores;
    bool beforeFirst = false;
    for (auto _ : state) {
        floors.add(run(floor));
        if (!before.empty() && beforeFirst) befores.add(run(before));
        const Finished finished = run(game);
        games.add(finished);
        if (!before.empty() && !beforeFirst) befores.add(run(before));
        beforeFirst = !beforeFirst;
        state.SetIterationTime(finished.wallSeconds);
    }
    state.counters["gameMs"] = median(games.wall) * 1e3;
    state.counters["floorMs"] = median(floors.wall) * 1e3;
    state.counters["xFloor"] = median(games.wall) / median(floors.wall);
    // Processor time of all threads: on a machine other builds load, it moves less than wall time.
    state.counters["gameCpuMs"] = median(games.processor) * 1e3;
    state.counters["floorCpuMs"] = median(floors.processor) * 1e3;
    state.counters["peakRssMB"] = games.peak;
    if (before.empty()) return;
    state.counters["beforeMs"] = median(befores.wall) * 1e3;
    state.counters["xFloorBefore"] = median(befores.wall) / median(floors.wall);
    state.counters["beforeCpuMs"] = median(befores.processor) * 1e3;
}

void BM_HeadlessBoot(benchmark::State& state) {
    const auto command = [](const std::string& binary, const DataFolder& data) {
        return std::vector<std::string>{binary, "--headless", "--data-dir", data.path(), "--frames", "1"};
    };
    const DataFolder data("headless");
    const std::string before = beforeBinary();
    const std::optional<DataFolder> beforeData =
        before.empty() ? std::nullopt : std::make_optional<DataFolder>("headless-before", false, before);
    againstFloor(state, command(gameBinary(), data), {READ_ASSETS_FLOOR, HOLDFAST_ASSET_DIR},
                 beforeData ? command(before, *beforeData) : std::vector<std::string>{});
}
BENCHMARK(BM_HeadlessBoot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

#ifdef WINDOW_FLOOR
void BM_WindowBoot(benchmark::State& state) {
    const auto command = [](const std::string& binary, const DataFolder& data) {
        return std::vector<std::string>{binary, "--data-dir",     data.path(),          "--frames",
                                        "1",    "--record-audio", data.file("boot.wav")};
    };
    const DataFolder data("window", true);
    const std::string before = beforeBinary();
    const std::optional<DataFolder> beforeData =
        before.empty() ? std::nullopt : std::make_optional<DataFolder>("window-before", true, before);
    againstFloor(state, command(gameBinary(), data), {WINDOW_FLOOR},
                 beforeData ? command(before, *beforeData) : std::vector<std::string>{});
}
BENCHMARK(BM_WindowBoot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_WindowMemory(benchmark::State& state) {
    const DataFolder data("memory", true);
    const std::string recording = data.file("run.wav");
    double peak = 0.0;
    for (auto _ : state) {
        const Finished finished =
            run({gameBinary(), "--data-dir", data.path(), "--frames", "400", "--record-audio", recording});
        peak = std::max(peak, finished.peakMegabytes);
        state.SetIterationTime(finished.wallSeconds);
    }
    state.counters["peakRssMB"] = peak;
}
BENCHMARK(BM_WindowMemory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
#endif

// From a first launch each time, so every pass plays the same 20 runs.
void BM_Autoplay(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / "holdfast-process-bench-autoplay";
    const std::string report = (folder / "report.json").string();
    std::vector<double> speeds;
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const Finished finished = run({gameBinary(), "--headless", "--data-dir", (folder / "data").string(),
                                       "--autoplay", "--runs", "20", "--report", report, "--seed", "9"});
        std::ifstream in(report);
        const double played = nlohmann::json::parse(in).at("playedSeconds").get<double>();
        speeds.push_back(played / finished.processorSeconds);
        state.SetIterationTime(finished.processorSeconds);
    }
    fs::remove_all(folder);
    state.counters["xRealTime"] = median(speeds);
}
BENCHMARK(BM_Autoplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Game time of the last event in an event log: how long the session played.
double lastEventTime(const std::string& events) {
    std::ifstream in(events);
    std::string line;
    std::string last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return nlohmann::json::parse(last).at("t").get<double>();
}

// The session's processor time with its boot and without it: each pass also boots the same first
// launch alone (`--frames 1`, the script's own options) and takes that from the session's time.
void BM_ScriptedSession(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / "holdfast-process-bench-script";
    const std::string events = (folder / "events.jsonl").string();
    // The script's own first line, which the test runner passes: every pass plays the same session.
    const std::vector<std::string> options{"--seed", "8", "--now", "2030-03-01T09:00:00", "--ads", "ready"};
    std::vector<double> speeds;
    std::vector<double> playSpeeds;
    std::vector<double> boots;
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::vector<std::string> boot{gameBinary(), "--headless", "--data-dir", (folder / "boot").string(),
                                      "--frames",   "1"};
        boot.insert(boot.end(), options.begin(), options.end());
        const double bootSeconds = run(boot).processorSeconds;
        std::vector<std::string> session{gameBinary(), "--headless",
                                         "--data-dir", (folder / "data").string(),
                                         "--script",   HOLDFAST_SOURCE_DIR "/tests/e2e/menu_loop.hf",
                                         "--events",   events};
        session.insert(session.end(), options.begin(), options.end());
        const Finished finished = run(session);
        const double played = lastEventTime(events);
        speeds.push_back(played / finished.processorSeconds);
        playSpeeds.push_back(played / std::max(finished.processorSeconds - bootSeconds, 1e-3));
        boots.push_back(bootSeconds);
        state.SetIterationTime(finished.processorSeconds);
    }
    fs::remove_all(folder);
    state.counters["xRealTime"] = median(speeds);
    state.counters["xRealTimeWithoutBoot"] = median(playSpeeds);
    state.counters["bootCpuMs"] = median(boots) * 1e3;
}
BENCHMARK(BM_ScriptedSession)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}  // namespace
