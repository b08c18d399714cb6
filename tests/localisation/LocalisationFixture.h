#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/system/Log.h"
#include "support/FreshStatics.h"

namespace localisationtest {

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped table of a language, as committed.
inline std::filesystem::path sourceTable(const std::string& code) {
    return std::filesystem::path(HOLDFAST_SOURCE_DIR) / "assets" / "Languages" / (code + ".xml");
}

// The headless host over an empty asset folder, so only the tables a test adds exist; every static
// at its start value around each test, and the log captured.
class LocalisationTest : public ::testing::Test {
protected:
    LocalisationTest() : folder_(emptyFolder()), host(assetsIn(folder_)) {}
    ~LocalisationTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void SetUp() override {
        previousSink_ = engine::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override { engine::Log::setSink(previousSink_); }

    void addTable(const std::string& code, const std::string& document) {
        resources->addText("Languages/" + code, document);
    }
    // Reads the table of the language as the game does.
    void load(const std::string& language) {
        holdfast::Params::language = language;
        holdfast::Translate::useServices(&services);
        holdfast::Translate::textchanged();
    }

private:
    static std::filesystem::path emptyFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "holdfast-loc-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        return pattern;
    }
    // The assets alone: no advertising, store or game services.
    static engine::HeadlessHost::Setup assetsIn(const std::filesystem::path& folder) {
        engine::HeadlessHost::Setup setup;
        setup.assets = folder;
        setup.advertising = false;
        setup.store = false;
        setup.gameServices = false;
        return setup;
    }

    std::filesystem::path folder_;
    gametest::FreshStatics statics_;  // before the host: the statics are reset once the scene is gone
    engine::Log::Sink previousSink_;

protected:
    engine::HeadlessHost host;
    engine::Resources* const resources = &host.resources();
    engine::Services& services = host.services();
    std::vector<std::string> logLines;
};

}  // namespace localisationtest
