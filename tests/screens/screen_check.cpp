// Checks what a window-mode automation run left behind:
//   screen_check probe                          exit 0 when an off-screen GL window opens here, else 3
//   screen_check picture PNG SNAPSHOT [NAME...] the screenshot against the snapshot the script dumped
//   screen_check contrast PNG SNAPSHOT [NAME...] every text shown reads against what lies behind it,
//                                               except the named ones (under a dimming panel)
//   screen_check lit PNG MINIMUM                 the picture's middle brightness (median relative
//                                               luminance) is at least MINIMUM
//   screen_check apart SNAPSHOT A B [A B...]     each pair of interface objects lies side by side,
//                                               their rectangles not overlapping
//   screen_check runs-out PNG X Y [X Y...]      the road or river at each point (shares of the width
//                                               and height from the top left) runs on out of view
//   screen_check blade PNG SNAPSHOT WITHOUT     the sickle in PNG covers a sensible share of its
//                                               rectangle (compared with WITHOUT, the view once it left)
//   screen_check sound WAV MIN_SECONDS          a recording is long enough and not silent
//   screen_check moment DIR [hit|shield]        DIR/NN.png with DIR/NN.json show the end of a run, or a
//                                               shield breaking
// Every complaint goes to stderr, one a line; exit 1 when there is any, 2 for a wrong command line.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BladeCheck.h"
#include "MomentCheck.h"
#include "PictureCheck.h"
#include "SoundCheck.h"
#include "platform/gles/PngFile.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/SdlWindow.h"

namespace {

constexpr int Passed = 0;
constexpr int Failed = 1;
constexpr int Usage = 2;
constexpr int NoWindow = 3;

int report(const std::vector<std::string>& complaints, const std::string& what) {
    for (const std::string& complaint : complaints) std::cerr << what << ": " << complaint << '\n';
    return complaints.empty() ? Passed : Failed;
}

int probe() {
    std::string error;
    const auto session = engine::SdlSession::start(&error);
    if (session) {
        engine::SdlWindow::Settings settings;
        settings.hidden = true;
        if (engine::SdlWindow::open(settings, &error)) return Passed;
    }
    std::cout << "no off-screen window here: " << error << '\n';
    return NoWindow;
}

int picture(const std::string& png, const std::string& snapshotFile, const std::vector<std::string>& names) {
    std::ifstream in(snapshotFile);
    const nlohmann::json snapshot = nlohmann::json::parse(in, nullptr, false);
    if (snapshot.is_discarded() || !snapshot.is_object()) return report({"not a snapshot"}, snapshotFile);
    return report(screencheck::PictureCheck::check(engine::PngFile::read(png), snapshot, names), png);
}

int contrast(const std::string& png, const std::string& snapshotFile,
             const std::vector<std::string>& behind) {
    std::ifstream in(snapshotFile);
    const nlohmann::json snapshot = nlohmann::json::parse(in, nullptr, false);
    if (snapshot.is_discarded() || !snapshot.is_object()) return report({"not a snapshot"}, snapshotFile);
    return report(screencheck::PictureCheck::contrast(engine::PngFile::read(png), snapshot, behind), png);
}

int lit(const std::string& png, const std::string& minimum) {
    return report(screencheck::PictureCheck::lit(engine::PngFile::read(png), std::atof(minimum.c_str())),
                  png);
}

int apart(const std::string& snapshotFile, const std::vector<std::string>& names) {
    std::ifstream in(snapshotFile);
    const nlohmann::json snapshot = nlohmann::json::parse(in, nullptr, false);
    if (snapshot.is_discarded() || !snapshot.is_object()) return report({"not a snapshot"}, snapshotFile);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i + 1 < names.size(); i += 2) pairs.emplace_back(names[i], names[i + 1]);
    return report(screencheck::PictureCheck::apart(snapshot, pairs), snapshotFile);
}

int runsOut(const std::string& png, const std::vector<std::string>& shares) {
    const engine::PixelBuffer shot = engine::PngFile::read(png);
    std::vector<std::string> complaints;
    for (std::size_t i = 0; i + 1 < shares.size(); i += 2) {
        const glm::vec2 point(std::atof(shares[i].c_str()), std::atof(shares[i + 1].c_str()));
        for (std::string& complaint : screencheck::PictureCheck::runsOut(shot, point))
            complaints.push_back(std::move(complaint));
    }
    return report(complaints, png);
}

int blade(const std::string& png, const std::string& snapshotFile, const std::string& withoutPng) {
    std::ifstream in(snapshotFile);
    const nlohmann::json snapshot = nlohmann::json::parse(in, nullptr, false);
    if (snapshot.is_discarded() || !snapshot.is_object()) return report({"not a snapshot"}, snapshotFile);
    const engine::PixelBuffer withBlade = engine::PngFile::read(png);
    const engine::PixelBuffer without = engine::PngFile::read(withoutPng);
    if (const auto rect = screencheck::BladeCheck::rectOf(snapshot))
        if (const auto share = screencheck::BladeCheck::coveredShare(withBlade, without, *rect))
            std::cout << png << ": the blade covers " << *share << " of its rectangle\n";
    return report(screencheck::BladeCheck::check(withBlade, snapshot, without), png);
}

int sound(const std::string& wav, const std::string& minSeconds) {
    std::ifstream in(wav, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    const auto loudness = screencheck::SoundCheck::measure(bytes);
    if (!loudness) return report({"not a 16-bit WAV recording"}, wav);
    std::cout << wav << ": " << loudness->seconds << " s, peak " << loudness->peak << ", RMS "
              << loudness->rms << " of full scale\n";
    return report(screencheck::SoundCheck::check(*loudness, std::atof(minSeconds.c_str())), wav);
}

int moment(const std::string& folder, const std::string& kind) {
    std::vector<screencheck::MomentCheck::Frame> frames;
    for (int i = 0;; ++i) {
        const std::string stem = folder + "/" + (i < 10 ? "0" : "") + std::to_string(i);
        std::ifstream in(stem + ".json");
        if (!in) break;
        nlohmann::json snapshot = nlohmann::json::parse(in, nullptr, false);
        if (snapshot.is_discarded()) return report({"not a snapshot"}, stem + ".json");
        frames.push_back({engine::PngFile::read(stem + ".png"), std::move(snapshot)});
    }
    if (frames.empty()) return report({"no frames"}, folder);
    return report(kind == "shield" ? screencheck::MomentCheck::checkShieldBreak(frames)
                                   : screencheck::MomentCheck::check(frames),
                  folder);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "probe") return probe();
    if (args.size() >= 3 && args[0] == "picture")
        return picture(args[1], args[2], {args.begin() + 3, args.end()});
    if (args.size() >= 3 && args[0] == "contrast")
        return contrast(args[1], args[2], {args.begin() + 3, args.end()});
    if (args.size() == 3 && args[0] == "sound") return sound(args[1], args[2]);
    if (args.size() == 3 && args[0] == "lit") return lit(args[1], args[2]);
    if (args.size() >= 4 && args.size() % 2 == 0 && args[0] == "apart")
        return apart(args[1], {args.begin() + 2, args.end()});
    if (args.size() >= 4 && args.size() % 2 == 0 && args[0] == "runs-out")
        return runsOut(args[1], {args.begin() + 2, args.end()});
    if (args.size() == 4 && args[0] == "blade") return blade(args[1], args[2], args[3]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "moment")
        return moment(args[1], args.size() == 3 ? args[2] : "hit");
    std::cerr << "usage: screen_check probe | picture PNG SNAPSHOT [NAME...] | contrast PNG SNAPSHOT "
                 "[NAME...] | lit PNG MINIMUM | apart SNAPSHOT A B [A B...] | runs-out PNG X Y [X Y...] | "
                 "blade PNG SNAPSHOT WITHOUT | "
                 "sound WAV "
                 "MIN_SECONDS | moment DIR [hit|shield]\n";
    return Usage;
}
