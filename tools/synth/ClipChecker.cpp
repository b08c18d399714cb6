/*
 * Compares the WAV files on disk with the catalogue and gives one report per expected clip, in
 * catalogue order. Each file is read, checked for format, measured, then checked for length and
 * silence; the first problem found is the one reported.
 */
#include "ClipChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Mixdown.h"
#include "Samples.h"
#include "WavReader.h"

namespace synth {

namespace {

constexpr float kSilenceDb = -40.0f;

// Levels are relative to a full scale of 32768. Widening to int before abs matters, since 32768,
// the size of the lowest 16-bit value, does not fit in 16 bits. A clip without samples counts as
// one, which avoids dividing by zero.
void measure(const std::vector<std::int16_t>& samples, ClipReport& report) {
    int loudest = 0;
    double sum = 0.0;
    for (const std::int16_t value : samples) {
        loudest = std::max(loudest, std::abs(static_cast<int>(value)));
        sum += static_cast<double>(value) * value;
    }
    const double count = static_cast<double>(std::max<std::size_t>(1, samples.size()));
    report.peakDb = Mixdown::gainToDb(static_cast<float>(loudest) / 32768.0f);
    report.rmsDb = Mixdown::gainToDb(static_cast<float>(std::sqrt(sum / count) / 32768.0));
}

}  // namespace

std::vector<ClipReport> ClipChecker::check(const std::filesystem::path& assetFolder) {
    std::vector<ClipReport> reports;
    for (const ExpectedClip& expected : ClipCatalogue::expectedClips())
        reports.push_back(checkClip(assetFolder, expected));
    return reports;
}

ClipReport ClipChecker::checkClip(const std::filesystem::path& assetFolder, const ExpectedClip& expected) {
    // A file that can't be read or has the wrong format keeps these values: no samples and -200
    // dB.
    ClipReport report{expected, "", 0, -200.0f, -200.0f};
    WavContent content;
    std::string error;
    if (!WavReader::read(assetFolder / expected.folder / (expected.name + ".wav"), content, error)) {
        report.problem = error;
        return report;
    }
    report.problem = formatProblem(content);
    if (!report.problem.empty()) return report;
    report.samples = content.samples.size();
    // Measured before the length check, so a clip of the wrong length still reports its levels.
    measure(content.samples, report);
    report.problem = lengthProblem(expected, report.samples);
    // A peak of -40 dB is a hundredth of full scale, about 328 of 32768. A length problem takes
    // precedence over this one.
    if (report.problem.empty() && report.peakDb < kSilenceDb) report.problem = "silent (peak below -40 dBFS)";
    return report;
}

std::string ClipChecker::formatProblem(const WavContent& content) {
    if (content.format != 1) return "not PCM";
    if (content.channels != 1) return "not mono";
    if (content.bitsPerSample != 16) return "not 16-bit";
    if (content.sampleRate != static_cast<std::uint32_t>(kSampleRate))
        return "not " + std::to_string(kSampleRate) + " Hz";
    return "";
}

// Both limits are allowed lengths. Equal limits only change the wording to "exactly".
std::string ClipChecker::lengthProblem(const ExpectedClip& expected, std::size_t samples) {
    if (samples >= expected.minSamples && samples <= expected.maxSamples) return "";
    if (expected.minSamples == expected.maxSamples) {
        return "length " + std::to_string(samples) + " samples, expected exactly " +
               std::to_string(expected.minSamples);
    }
    return "length " + std::to_string(samples) + " samples, expected " + std::to_string(expected.minSamples) +
           " to " + std::to_string(expected.maxSamples);
}

}  // namespace synth
