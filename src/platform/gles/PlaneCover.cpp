#include "platform/gles/PlaneCover.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {
// Pixels a covered stretch is trimmed by on every side, against rounding at the quads' edges.
constexpr float Margin = 1.0f;
// Open stretches are widened to these steps; the second when the first gives too many boxes.
constexpr int FineStep = 16;
constexpr int CoarseStep = 64;
// How far beyond the later quad's plane a recorded quad must lie, as a share of the eye's distance
// from that plane: depth buffers round.
constexpr float LeastSeparation = 1e-4f;

// The x range where a row at that height crosses a convex polygon (empty: from > to).
glm::vec2 crossing(const std::array<glm::vec2, 4>& window, float y) {
    glm::vec2 range(INFINITY, -INFINITY);
    for (std::size_t i = 0; i < window.size(); ++i) {
        const glm::vec2 a = window[i], b = window[(i + 1) % window.size()];
        if ((a.y - y) * (b.y - y) > 0.0f) continue;
        if (a.y == b.y) {
            range = {std::min({range.x, a.x, b.x}), std::max({range.y, a.x, b.x})};
            continue;
        }
        const float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        range = {std::min(range.x, x), std::max(range.y, x)};
    }
    return range;
}
}  // namespace

void PlaneCover::begin(glm::vec2 screen, const glm::mat4& viewProjection, const glm::vec3& eye) {
    screen_ = screen;
    viewProjection_ = viewProjection;
    eye_ = eye;
    drawn_.clear();
}

void PlaneCover::add(const Corners& corners, bool mirrored) {
    Drawn drawn{corners, {}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec4 clip = viewProjection_ * glm::vec4(corners[i], 1.0f);
        // A quad the near or far plane cuts is drawn clipped: left out rather than worked out.
        if (!(clip.w > 0.0f) || clip.z < -clip.w || clip.z > clip.w) return;
        drawn.window[i] = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen_;
    }
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < drawn.window.size(); ++i) {
        const glm::vec2 a = drawn.window[i], b = drawn.window[(i + 1) % drawn.window.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    // Only a quad whose front the eye sees is drawn (counter-clockwise on screen, or clockwise mirrored).
    if (twiceArea == 0.0f || (twiceArea > 0.0f) == mirrored) return;
    drawn_.push_back(drawn);
}

std::optional<std::vector<PlaneCover::Box>> PlaneCover::boxesFor(const Corners& corners) const {
    const glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[3] - corners[0]);
    const float eyeSide = glm::dot(normal, eye_ - corners[0]);
    if (!std::isfinite(eyeSide) || eyeSide == 0.0f || screen_.x < 1.0f || screen_.y < 1.0f)
        return std::nullopt;
    const auto rows = static_cast<std::size_t>(std::ceil(screen_.y / RowPixels));
    covered_.resize(rows);
    for (auto& row : covered_) row.clear();
    bool anyCover = false;
    for (const Drawn& drawn : drawn_) {
        // In front of the quad's plane at every corner, so at every pixel it covers.
        const bool before = std::all_of(drawn.world.begin(), drawn.world.end(), [&](const glm::vec3& c) {
            return glm::dot(normal, c - corners[0]) / eyeSide > LeastSeparation;
        });
        if (!before) continue;
        float low = INFINITY, high = -INFINITY;
        for (const glm::vec2& corner : drawn.window) {
            low = std::min(low, corner.y);
            high = std::max(high, corner.y);
        }
        const auto first =
            static_cast<std::size_t>(std::clamp(std::floor(low / RowPixels), 0.0f, float(rows)));
        const auto last =
            static_cast<std::size_t>(std::clamp(std::ceil(high / RowPixels), 0.0f, float(rows)));
        for (std::size_t row = first; row < last; ++row) {
            const float bottom = static_cast<float>(row * RowPixels);
            const float top = std::min(bottom + RowPixels, screen_.y);
            const Span held = heldAlong(drawn.window, bottom - Margin, top + Margin);
            if (held.y - held.x > 2.0f * Margin) {
                covered_[row].push_back({held.x + Margin, held.y - Margin});
                anyCover = true;
            }
        }
    }
    if (!anyCover) return std::nullopt;
    std::vector<Box> boxes = boxesOf(FineStep);
    if (boxes.size() > MostBoxes) boxes = boxesOf(CoarseStep);
    if (boxes.size() > MostBoxes) {
        Box whole = boxes.front();
        for (const Box& box : boxes) {
            const int right = std::max(whole.x + whole.width, box.x + box.width);
            const int up = std::max(whole.y + whole.height, box.y + box.height);
            whole.x = std::min(whole.x, box.x);
            whole.y = std::min(whole.y, box.y);
            whole.width = right - whole.x;
            whole.height = up - whole.y;
        }
        boxes = {whole};
    }
    const Box screen{0, 0, static_cast<int>(std::ceil(screen_.x)), static_cast<int>(std::ceil(screen_.y))};
    if (boxes.size() == 1 && boxes.front() == screen) return std::nullopt;
    return boxes;
}

PlaneCover::Span PlaneCover::heldAlong(const std::array<glm::vec2, 4>& window, float bottom, float top) {
    const glm::vec2 low = crossing(window, bottom), high = crossing(window, top);
    // A convex quad holds, all the way between two rows, what it holds on both.
    return {std::max(low.x, high.x), std::min(low.y, high.y)};
}

void PlaneCover::openParts(std::vector<Span>& covered, int quantum, std::vector<Span>& open) const {
    std::sort(covered.begin(), covered.end(), [](const Span& a, const Span& b) { return a.x < b.x; });
    const float width = std::ceil(screen_.x);
    const auto step = static_cast<float>(quantum);
    open.clear();
    float reached = 0.0f;
    const auto leaveOpen = [&](float to) {
        if (to <= reached) return;
        const Span part(std::floor(reached / step) * step, std::min(std::ceil(to / step) * step, width));
        if (!open.empty() && part.x <= open.back().y)
            open.back().y = std::max(open.back().y, part.y);
        else
            open.push_back(part);
    };
    for (const Span& span : covered) {
        leaveOpen(span.x);
        reached = std::max(reached, span.y);
    }
    leaveOpen(width);
}

std::vector<PlaneCover::Box> PlaneCover::boxesOf(int quantum) const {
    std::vector<Box> boxes;
    previous_.clear();
    std::size_t sinceRow = 0;
    const int height = static_cast<int>(std::ceil(screen_.y));
    // The open parts of the rows from sinceRow up to row, all alike, become boxes.
    const auto close = [&](std::size_t row) {
        const int bottom = static_cast<int>(sinceRow) * RowPixels;
        const int top = std::min(static_cast<int>(row) * RowPixels, height);
        for (const Span& part : previous_)
            boxes.push_back(
                {static_cast<int>(part.x), bottom, static_cast<int>(part.y - part.x), top - bottom});
    };
    for (std::size_t row = 0; row < covered_.size(); ++row) {
        openParts(covered_[row], quantum, open_);
        if (row > 0 && open_ == previous_) continue;
        close(row);
        std::swap(previous_, open_);
        sinceRow = row;
    }
    close(covered_.size());
    return boxes;
}

}  // namespace engine
