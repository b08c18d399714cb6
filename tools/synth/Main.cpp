/*
 * Command-line entry that either renders the clips to WAV files or checks a folder of them.
 * Rendering gathers the effects, the lobby loop and the run variants in one list, writes them
 * below the folder and then sends the result through the same checker that the check mode uses.
 * The exit status is 0 on success, 1 when writing, checking or rendering fails, and 2 for a wrong
 * command line.
 */
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <iostream>
#include <string_view>
#include <vector>

#include "ClipChecker.h"
#include "EffectBank.h"
#include "LobbyPiece.h"
#include "MusicPiece.h"
#include "Samples.h"
#include "WavWriter.h"

namespace {

constexpr int kUsageError = 2;

int usage() {
    std::cerr << "usage: holdfast_synth --out FOLDER    write every sound and music clip the game loads\n"
                 "       holdfast_synth --check FOLDER  read them back and list them\n";
    return kUsageError;
}

// The effects and the lobby loop render on their own threads while this one renders the run music.
// Calling get() waits for a result and rethrows any exception from its thread, so a failed render
// ends up in main's handler. The list order is fixed by the code, not by which thread finishes
// first.
std::vector<synth::Clip> renderEverything() {
    auto effects = std::async(std::launch::async, [] { return synth::EffectBank::renderAll(); });
    auto lobby = std::async(std::launch::async, [] { return synth::LobbyPiece().render(); });
    std::vector<synth::Clip> run = synth::MusicPiece().renderVariants();
    std::vector<synth::Clip> clips = effects.get();
    clips.push_back(lobby.get());
    for (synth::Clip& clip : run) clips.push_back(std::move(clip));
    return clips;
}

// Stops at the first clip that cannot be written; files already written stay in place.
bool writeClips(const std::filesystem::path& folder, const std::vector<synth::Clip>& clips) {
    for (const synth::Clip& clip : clips) {
        const std::filesystem::path directory = folder / clip.folder;
        std::error_code failure;
        // An existing directory is no error here, so clips can share a folder and a render can be
        // repeated over an old one.
        std::filesystem::create_directories(directory, failure);
        if (failure || !synth::WavWriter::write(directory / (clip.name + ".wav"), clip.samples)) {
            std::cerr << "holdfast_synth: cannot write " << (directory / (clip.name + ".wav")).string()
                      << "\n";
            return false;
        }
    }
    return true;
}

void printReport(const synth::ClipReport& report) {
    // snprintf cuts a longer line to 159 characters and a terminator, so a long clip name cannot
    // run past the buffer.
    char line[160];
    std::snprintf(line, sizeof line, "%-7s %-11s %9zu samples %8.3f s  peak %6.1f dBFS  rms %6.1f dBFS",
                  report.clip.folder.c_str(), report.clip.name.c_str(), report.samples,
                  static_cast<double>(report.samples) / synth::kSampleRate,
                  static_cast<double>(report.peakDb), static_cast<double>(report.rmsDb));
    std::cout << line << "\n";
}

// Returns the number of clips with a problem, each reported on the error stream.
int reportProblems(const std::vector<synth::ClipReport>& reports) {
    int problems = 0;
    for (const synth::ClipReport& report : reports) {
        if (report.problem.empty()) continue;
        std::cerr << "holdfast_synth: " << report.clip.folder << "/" << report.clip.name
                  << ".wav: " << report.problem << "\n";
        ++problems;
    }
    return problems;
}

int check(const std::filesystem::path& folder) {
    const std::vector<synth::ClipReport> reports = synth::ClipChecker::check(folder);
    // The listing appears only when no clip has a problem; otherwise the error stream alone tells
    // what is wrong.
    if (reportProblems(reports) > 0) return 1;
    for (const synth::ClipReport& report : reports) printReport(report);
    std::cout << reports.size() << " clips are in order\n";
    return 0;
}

int render(const std::filesystem::path& folder) {
    if (!writeClips(folder, renderEverything())) return 1;
    // Read everything back so a build never ships a clip the game would reject.
    if (reportProblems(synth::ClipChecker::check(folder)) > 0) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name counts too, so exactly one mode and one folder must follow it.
    if (argc != 3) return usage();
    const std::string_view mode = argv[1];
    const std::filesystem::path folder = argv[2];
    try {
        if (mode == "--out") return render(folder);
        if (mode == "--check") return check(folder);
    } catch (const std::exception& failure) {
        std::cerr << "holdfast_synth: " << failure.what() << "\n";
        return 1;
    }
    // Reached only when the mode is neither of the two above.
    return usage();
}
