/*
 * Finds the frame where a flag in the snapshots changes, then judges the pictures and the
 * interface around it. check() anchors on the first frame with the run stopped, checkShieldBreak()
 * on the first frame that has lost the shield. Both return at once without an anchor, because what
 * follows indexes the strip relative to it; later problems are gathered and returned together.
 */
#include "MomentCheck.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace screencheck {

namespace {

constexpr const char* Panel = "GameOverUI";

// A snapshot without the section or the flag counts as a run still going.
bool runStopped(const nlohmann::json& snapshot) {
    return snapshot.contains("run") && snapshot["run"].value("stopped", false);
}

// How much of the screen the panel covers in the snapshot, 0 .. 1 (0 when it is not shown).
double panelCover(const nlohmann::json& snapshot) {
    // Each key is tested before it is read, since operator[] on a const json object is undefined
    // for an absent key.
    if (!snapshot.contains("ui") || !snapshot["ui"].contains(Panel) ||
        !snapshot["ui"][Panel].value("active", false))
        return 0.0;
    // value() returns a copy; binding it to a const reference keeps that copy alive to the end of
    // the function.
    const nlohmann::json& screen = snapshot.value("screen", nlohmann::json::object());
    const nlohmann::json size = screen.value("size", nlohmann::json());
    const nlohmann::json rects = screen.value("rects", nlohmann::json::object());
    if (!size.is_array() || size.size() != 2 || !rects.contains(Panel)) return 0.0;
    const nlohmann::json& r = rects[Panel];
    if (!r.is_array() || r.size() != 4) return 0.0;
    const double width = size[0].get<double>(), height = size[1].get<double>();
    // Clipped to the screen, so a panel still sliding in counts for its visible part: on a 100 x
    // 200 screen, a rectangle from 0,-100 to 100,100 covers 0.5.
    const double x0 = std::max(0.0, r[0].get<double>()), y0 = std::max(0.0, r[1].get<double>());
    const double x1 = std::min(width, r[2].get<double>()), y1 = std::min(height, r[3].get<double>());
    if (x1 <= x0 || y1 <= y0 || width <= 0.0 || height <= 0.0) return 0.0;
    return (x1 - x0) * (y1 - y0) / (width * height);
}

bool shielded(const nlohmann::json& snapshot) {
    return snapshot.contains("run") && snapshot["run"].value("shield", false);
}

bool ringShown(const nlohmann::json& snapshot) {
    return snapshot.contains("ui") && snapshot["ui"].contains("ShieldRing") &&
           snapshot["ui"]["ShieldRing"].value("active", false);
}

}  // namespace

long MomentCheck::sparkPixels(const engine::PixelBuffer& picture) {
    long count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const glm::u8vec4 p = picture.at(x, y);
            // The comparison adds 1 or 0; all three channels must reach their level.
            count += p.r >= 235 && p.g >= 225 && p.b >= 140;
        }
    return count;
}

std::vector<std::string> MomentCheck::checkShieldBreak(const std::vector<Frame>& frames) {
    std::optional<std::size_t> broken;
    // Starting at 1 means there is a frame before the break, which the uses of *broken - 1 below
    // rely on. A shield lost later in the strip is not looked at.
    for (std::size_t i = 1; i < frames.size() && !broken; ++i)
        if (shielded(frames[i - 1].snapshot) && !shielded(frames[i].snapshot)) broken = i;
    if (!broken) return {"the shield never breaks in the strip"};
    std::vector<std::string> problems;
    if (!ringShown(frames[*broken - 1].snapshot))
        problems.push_back("no ring at the finger while the shield is held");
    // Only the last frame is tested, so the ring may linger for some frames after the break.
    if (ringShown(frames.back().snapshot)) problems.push_back("the ring stays after the shield broke");
    for (const Frame& frame : frames)
        if (runStopped(frame.snapshot)) {
            problems.push_back("the run ends although the shield took the blow");
            break;
        }
    // The frame before the break is the baseline, so bright pixels already in the scene do not
    // count as spark. The peak is taken over the break frame and up to twelve after it, so the
    // spark may flare late.
    const long before = sparkPixels(frames[*broken - 1].picture);
    long brightest = 0;
    for (std::size_t i = *broken; i < frames.size() && i <= *broken + 12; ++i)
        brightest = std::max(brightest, sparkPixels(frames[i].picture));
    const auto& picture = frames[*broken].picture;
    // On a 1000 x 500 picture MinSparkShare asks for 1000 more bright pixels than the baseline.
    // The result is negative when the picture gets darker, which also falls short.
    const double added =
        static_cast<double>(brightest - before) / (static_cast<double>(picture.width()) * picture.height());
    if (added < MinSparkShare)
        problems.push_back("the spark adds " + std::to_string(added) +
                           " of the screen in bright pixels, expected " + std::to_string(MinSparkShare));
    return problems;
}

double MomentCheck::difference(const engine::PixelBuffer& a, const engine::PixelBuffer& b) {
    // Pictures that cannot be compared count as wholly different, which also keeps the loop below
    // from reading past the shorter buffer.
    if (a.width() != b.width() || a.height() != b.height() || a.empty()) return 1.0;
    const auto& pa = a.bottomUp();
    const auto& pb = b.bottomUp();
    double sum = 0.0;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < pa.size(); ++i) {
        if (i % 4 == 3) continue;  // alpha
        sum += std::abs(static_cast<int>(pa[i]) - static_cast<int>(pb[i]));
        ++counted;
    }
    // If every colour channel differs by 51 levels the result is 51 / 255 = 0.2.
    return counted ? sum / (255.0 * static_cast<double>(counted)) : 0.0;
}

std::vector<std::string> MomentCheck::check(const std::vector<Frame>& frames) {
    std::optional<std::size_t> end;
    for (std::size_t i = 0; i < frames.size() && !end; ++i)
        if (runStopped(frames[i].snapshot)) end = i;
    if (!end) return {"the run never ends in the strip"};
    // The flash is measured against frame *end - 1, which does not exist when the end is frame 0.
    if (*end == 0) return {"the run has ended already on the first frame: nothing to compare it with"};
    std::vector<std::string> problems;
    const double flash = difference(frames[*end - 1].picture, frames[*end].picture);
    if (flash < MinFlash)
        problems.push_back("the frame the run ends on differs from the one before by " +
                           std::to_string(flash) + ", expected at least " + std::to_string(MinFlash) +
                           " (no flash)");
    if (panelCover(frames[*end].snapshot) > 0.0)
        problems.push_back("the game-over screen is on the frame the run ends on: no moment before it");
    int moving = 0;
    // Each frame is compared with its predecessor, not with the end frame, so a picture that
    // changed once and then froze counts once. The threshold 0.002 is about half a level of 255 on
    // average. A strip with fewer than MinMovingFrames frames after the end cannot pass.
    for (std::size_t i = *end + 1; i < frames.size() && i <= *end + 10; ++i)
        if (difference(frames[i - 1].picture, frames[i].picture) > 0.002) ++moving;
    if (moving < MinMovingFrames)
        problems.push_back("only " + std::to_string(moving) +
                           " of the ten frames after the end change: the moment stands still");
    // 0.99 leaves room for a thin uncovered edge.
    if (panelCover(frames.back().snapshot) < 0.99)
        problems.push_back("the game-over screen does not cover the screen by the last frame");
    return problems;
}

}  // namespace screencheck
