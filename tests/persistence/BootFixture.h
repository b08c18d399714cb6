#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "audio/GameClips.h"
#include "audio/Sound.h"
#include "base/DateTime.h"
#include "content/GameHost.h"
#include "content/GameScene.h"
#include "persistence/Params.h"
#include "platform/audio/AudioClip.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/system/Log.h"

namespace boottest {

// The advertising settings every boot test reads, unless it brings its own.
inline constexpr const char* TestConfig =
    R"(<config><advertising gameId="boot-test-game" testMode="true"/></config>)";

// What one launch of the game holds: the device (data folder, system language), the preference
// store read from storage, assets with the three text tables, the local advertising client and an
// empty scene, on the headless host. Each launch drops what the previous one held in memory, as a new
// process would.
struct Launch {
    Launch(const std::filesystem::path& dataFolder, const std::filesystem::path& assetFolder,
           const std::string& systemLanguage)
        : host(deviceOver(assetFolder)), preferences(host.useDataFolder(dataFolder)) {
        application.setSystemLanguage(systemLanguage);
        for (const char* code : {"en", "fr", "it"})
            resources.addText(std::string("Languages/") + code, "<texts/>");
        resources.addText("content/config", TestConfig);
        // The lobby piece, so the audio service can start it.
        resources.addClip("Musics", engine::AudioClip::silent("LobbyMusic", 30.0));
    }

    // Frames of 1/60 s, the advertising client answering after each as the runner has it.
    void frames(int count) {
        for (int i = 0; i < count; ++i) host.frame();
    }

    engine::HeadlessHost host;
    engine::Preferences& preferences;
    engine::EventLog& events = host.events();
    engine::Application& application = host.application();
    engine::Resources& resources = host.resources();
    engine::NullAudioBackend& audio = host.audio();
    engine::Input& input = host.input();
    engine::AdsSetting& ads = host.automation().ads;
    engine::LocalAdvertisingClient& advertising = *host.advertising();
    engine::Services& services = host.services();
    engine::Scene& scene = host.scene();

private:
    // No store or game services: a launch here never buys or reports.
    static engine::HeadlessHost::Setup deviceOver(const std::filesystem::path& assetFolder) {
        engine::HeadlessHost::Setup setup;
        setup.assets = assetFolder;
        setup.start = holdfast::DateTime::fromCivil(2025, 3, 1, 10, 15, 0, holdfast::DateTime::Kind::Local);
        setup.store = false;
        setup.gameServices = false;
        return setup;
    }
};

// A fresh data folder per test, process-wide statics at their start values around every launch,
// and debug lines kept.
class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (std::filesystem::path* folder : {&dataFolder, &assetFolder}) {
            std::string pattern = (std::filesystem::temp_directory_path() / "holdfast-boot-XXXXXX").string();
            ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
            *folder = pattern;
        }
        previousSink_ = engine::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
        resetStatics();
    }
    void TearDown() override {
        launch.reset();
        resetStatics();
        engine::Log::setSink(previousSink_);
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
        std::filesystem::remove_all(assetFolder, ignored);
    }

    // A new launch with nothing built yet.
    Launch& newLaunch(const std::string& systemLanguage = "en") {
        launch.reset();
        resetStatics();
        launch = std::make_unique<Launch>(dataFolder, assetFolder, systemLanguage);
        return *launch;
    }
    // A new launch of the game scene, begun: the boot object's and the audio service's creation.
    Launch& bootGame(const std::string& systemLanguage = "en") {
        Launch& started = newLaunch(systemLanguage);
        addShippedContent(started.resources);
        holdfast::GameScene::build(started.scene);
        started.scene.begin();
        return started;
    }
    // The game's own content files (the playfield needs them) beside this case's test config,
    // and silent stand-ins for every clip the worlds play.
    static void addShippedContent(engine::Resources& resources) {
        const std::filesystem::path folder = std::filesystem::path(HOLDFAST_SOURCE_DIR) / "assets/content";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".xml" || entry.path().stem() == "config") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            resources.addText("content/" + entry.path().stem().string(), text.str());
        }
        audiotest::addSilentGameClips(resources);
    }
    // A launch whose scene holds the boot object alone, not yet begun.
    holdfast::Params& bootObjectAlone(const std::string& systemLanguage = "en") {
        return newLaunch(systemLanguage).scene.CreateObject("Params").AddComponent<holdfast::Params>();
    }

    // Stores settings as a previous launch left them, the way storage holds them.
    void storePreferences(const std::map<std::string, engine::Preferences::Value>& values) const {
        engine::Preferences stored(dataFolder / "prefs.json");
        for (const auto& [key, value] : values) {
            if (const int* number = std::get_if<int>(&value))
                stored.SetInt(key, *number);
            else
                stored.SetString(key, std::get<std::string>(value));
        }
        ASSERT_TRUE(stored.Flush());
    }
    // The preferences as the next launch would read them.
    engine::Preferences preferencesOnStorage() const {
        return engine::Preferences(dataFolder / "prefs.json");
    }
    std::filesystem::path profileFile() const { return dataFolder / "gamesave.save"; }

    static holdfast::Params& bootObject() { return *holdfast::Params::Instance; }

    std::filesystem::path dataFolder;
    std::filesystem::path assetFolder;  // no files: clips and texts are added in memory
    std::unique_ptr<Launch> launch;
    std::vector<std::string> logLines;

private:
    static void resetStatics() { holdfast::GameHost::resetStatics(); }
    engine::Log::Sink previousSink_;
};

}  // namespace boottest
