#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/scene/Services.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"

namespace localisationtest {

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped table of a language, as committed.
inline std::filesystem::path sourceTable(const std::string& code) {
    return std::filesystem::path(HOLDFAST_SOURCE_DIR) / "assets" / "Languages" / (code + ".xml");
}

// Resources over an empty asset folder, so only the tables a test adds exist; the statics of
// Translate and Params at their start values around each test, and the log captured.
class LocalisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        holdfast::Translate::resetStatics();
        holdfast::Params::resetStatics();
        std::string pattern = (std::filesystem::temp_directory_path() / "holdfast-loc-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        resources = std::make_unique<engine::Resources>(folder_);
        services.resources = resources.get();
        previousSink_ = engine::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::setSink(previousSink_);
        holdfast::Translate::resetStatics();
        holdfast::Params::resetStatics();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void addTable(const std::string& code, const std::string& document) {
        resources->addText("Languages/" + code, document);
    }
    // Reads the table of the language as the game does.
    void load(const std::string& language) {
        holdfast::Params::language = language;
        holdfast::Translate::useServices(&services);
        holdfast::Translate::textchanged();
    }

    std::unique_ptr<engine::Resources> resources;
    engine::Services services;
    std::vector<std::string> logLines;

private:
    std::filesystem::path folder_;
    engine::Log::Sink previousSink_;
};

}  // namespace localisationtest
