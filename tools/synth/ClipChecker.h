#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "ClipCatalogue.h"

namespace synth {

struct WavContent;

struct ClipReport {
    ExpectedClip clip;
    std::string problem;  // empty when the clip is fine
    std::size_t samples = 0;
    float peakDb = -200.0f;
    float rmsDb = -200.0f;
};

// Reads back every clip the game expects and says what is wrong with each.
class ClipChecker {
public:
    static std::vector<ClipReport> check(const std::filesystem::path& assetFolder);

    // The verdict on one clip's file.
    static ClipReport checkClip(const std::filesystem::path& assetFolder, const ExpectedClip& expected);

private:
    static std::string formatProblem(const WavContent& content);
    static std::string lengthProblem(const ExpectedClip& expected, std::size_t samples);
};

}  // namespace synth
