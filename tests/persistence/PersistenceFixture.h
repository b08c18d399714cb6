#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "persistence/Params.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/system/Log.h"

namespace persistencetest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What one run of the game holds of the outside world, on the headless host: preferences read from
// the data folder, an event log and a clock stopped at a known local time (no frame runs).
struct Process {
    explicit Process(const std::filesystem::path& preferencesFolder)
        : host(stoppedDevice()), preferences(host.useDataFolder(preferencesFolder)) {}
    engine::HeadlessHost host;
    engine::Preferences& preferences;
    engine::EventLog& events = host.events();
    engine::Clock& clock = host.clock();
    engine::Services& services = host.services();

private:
    static engine::HeadlessHost::Setup stoppedDevice() {
        engine::HeadlessHost::Setup setup;
        setup.start = holdfast::DateTime::fromCivil(2025, 3, 1, 10, 15, 0, holdfast::DateTime::Kind::Local);
        setup.advertising = false;
        setup.store = false;
        setup.gameServices = false;
        return setup;
    }
};

// A fresh data folder per test, the statics of Params reset around it, and "boots" that stand for
// separate runs of the game: each drops what the previous one held in memory.
class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        holdfast::Params::resetStatics();
        std::string pattern = (std::filesystem::temp_directory_path() / "holdfast-persist-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        preferencesFolder = folder;
        previousSink_ = engine::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::setSink(previousSink_);
        holdfast::Params::resetStatics();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Starts a new run: statics at their start values, preferences as storage holds them.
    Process& newProcess() {
        holdfast::Params::resetStatics();
        process = std::make_unique<Process>(preferencesFolder);
        holdfast::Params::useServices(&process->services);
        holdfast::Params::GMPath = (folder / "gamesave.save").string();
        return *process;
    }
    // A new run that loads the profile as boot does.
    Process& boot() {
        Process& started = newProcess();
        holdfast::Params().LoadProfile();
        return started;
    }

    std::filesystem::path profileFile() const { return folder / "gamesave.save"; }
    std::filesystem::path pendingFile() const { return folder / "gamesave.save.new"; }
    std::string storedHash() const { return process->preferences.GetString("hash"); }

    std::filesystem::path folder;  // the data folder
    std::filesystem::path
        preferencesFolder;  // where prefs.json lives; the data folder unless a test moves it
    std::unique_ptr<Process> process;
    std::vector<std::string> logLines;

private:
    engine::Log::Sink previousSink_;
};

}  // namespace persistencetest
