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

// Faces smaller than this share of the square of the mesh's reach are not worth their work.
constexpr float LeastFaceShare = 0.01f;
// A quad is drawn in boxes only where they spare at least this share of the screen.
constexpr double LeastSparedShare = 1.0 / 16.0;
// Quads recorded cover at least this share of the screen.
constexpr float LeastScreenShare = 1.0f / 64.0f;
// Points closer than this share of the mesh's reach count as the same.
constexpr float SamePoint = 1e-5f;

float areaOf(const PlaneCover::Corners& q) {
    return 0.5f * glm::length(glm::cross(q[2] - q[0], q[3] - q[1]));
}

bool sameLine(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float tolerance) {
    return glm::length(glm::cross(b - a, c - a)) <= tolerance * glm::length(c - a);
}

// Two quads of one plane sharing a whole edge, joined into one where that leaves four corners.
std::optional<PlaneCover::Corners> joined(const PlaneCover::Corners& p, const PlaneCover::Corners& q,
                                          float tolerance) {
    const auto same = [tolerance](const glm::vec3& a, const glm::vec3& b) {
        return glm::length(a - b) <= tolerance;
    };
    const glm::vec3 np = glm::cross(p[1] - p[0], p[3] - p[0]), nq = glm::cross(q[1] - q[0], q[3] - q[0]);
    if (glm::dot(np, nq) <= 0.0f ||
        glm::length(glm::cross(np, nq)) > 1e-4f * glm::length(np) * glm::length(nq))
        return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t k = 0; k < 4; ++k) {
            // p runs i → i+1 along the edge, q the other way round: k → k+1 is i+1 → i.
            const glm::vec3 &p0 = p[(i + 3) % 4], &p1 = p[i], &p2 = p[(i + 1) % 4], &p3 = p[(i + 2) % 4];
            const glm::vec3 &q1 = q[(k + 1) % 4], &q2 = q[(k + 2) % 4], &q3 = q[(k + 3) % 4];
            if (!same(q[k], p2) || !same(q1, p1)) continue;
            if (!sameLine(p0, p1, q2, tolerance) || !sameLine(q3, p2, p3, tolerance)) continue;
            return PlaneCover::Corners{p0, q2, q3, p3};
        }
    return std::nullopt;
}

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

std::vector<PlaneCover::Corners> PlaneCover::broadFaces(const Mesh& mesh) {
    const Mesh::Bounds bounds = mesh.bounds();
    const float reach = glm::length(bounds.max - bounds.min);
    if (!(reach > 0.0f)) return {};
    const float tolerance = reach * SamePoint;
    std::vector<Corners> faces;
    const auto& at = mesh.indices;
    const auto valid = [&](std::size_t i) { return at[i] < mesh.vertices.size(); };
    for (std::size_t i = 0; i + 6 <= at.size();) {
        // Two triangles a b c and a c d, as quads are laid down.
        if (!(at[i + 3] == at[i] && at[i + 4] == at[i + 2]) || !valid(i) || !valid(i + 1) || !valid(i + 2) ||
            !valid(i + 5)) {
            i += 3;
            continue;
        }
        const Corners quad{mesh.vertices[at[i]].position, mesh.vertices[at[i + 1]].position,
                           mesh.vertices[at[i + 2]].position, mesh.vertices[at[i + 5]].position};
        i += 6;
        const glm::vec3 normal = glm::cross(quad[1] - quad[0], quad[2] - quad[0]);
        const float length = glm::length(normal);
        if (!(length > 0.0f) || std::abs(glm::dot(normal / length, quad[3] - quad[0])) > tolerance) continue;
        if (areaOf(quad) >= LeastFaceShare * reach * reach) faces.push_back(quad);
    }
    for (bool joinedAny = true; joinedAny;) {
        joinedAny = false;
        for (std::size_t a = 0; a < faces.size() && !joinedAny; ++a)
            for (std::size_t b = a + 1; b < faces.size() && !joinedAny; ++b)
                if (const auto both = joined(faces[a], faces[b], tolerance)) {
                    faces[a] = *both;
                    faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(b));
                    joinedAny = true;
                }
    }
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Corners& a, const Corners& b) { return areaOf(a) > areaOf(b); });
    if (faces.size() > MostFaces) faces.resize(MostFaces);
    return faces;
}

void PlaneCover::begin(glm::vec2 screen, const glm::mat4& viewProjection, const glm::vec3& eye) {
    screen_ = screen;
    viewProjection_ = viewProjection;
    eye_ = eye;
    drawn_.clear();
}

void PlaneCover::add(const Corners& corners, bool mirrored) {
    Drawn drawn{corners, {}, INFINITY, -INFINITY};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec4 clip = viewProjection_ * glm::vec4(corners[i], 1.0f);
        // A quad the near or far plane cuts is drawn clipped: left out rather than worked out.
        if (!(clip.w > 0.0f) || clip.z < -clip.w || clip.z > clip.w) return;
        drawn.window[i] = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen_;
        drawn.low = std::min(drawn.low, drawn.window[i].y);
        drawn.high = std::max(drawn.high, drawn.window[i].y);
    }
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < drawn.window.size(); ++i) {
        const glm::vec2 a = drawn.window[i], b = drawn.window[(i + 1) % drawn.window.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    // Only a quad whose front the eye sees is drawn (counter-clockwise on screen, or clockwise mirrored).
    if (twiceArea == 0.0f || (twiceArea > 0.0f) == mirrored) return;
    // Small on screen, it would hide too little to pay for its work.
    if (std::abs(twiceArea) < 2.0f * LeastScreenShare * screen_.x * screen_.y) return;
    drawn_.push_back(drawn);
}

std::optional<PlaneCover::Trim> PlaneCover::trimFor(const Corners& corners) const {
    const glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[3] - corners[0]);
    const float eyeSide = glm::dot(normal, eye_ - corners[0]);
    if (!std::isfinite(eyeSide) || eyeSide == 0.0f || screen_.x < 1.0f || screen_.y < 1.0f)
        return std::nullopt;
    const Box own = footprintOf(corners);
    const double least = LeastSparedShare * std::ceil(screen_.x) * std::ceil(screen_.y);
    if (static_cast<double>(own.width) * own.height < least) return std::nullopt;
    const auto rows = static_cast<std::size_t>(std::ceil(screen_.y / RowPixels));
    covered_.resize(rows);
    firstRow_ = static_cast<std::size_t>(own.y / RowPixels);
    lastRow_ = std::min(rows, static_cast<std::size_t>((own.y + own.height + RowPixels - 1) / RowPixels));
    before_.clear();
    for (const Drawn& drawn : drawn_) {
        if (drawn.high < static_cast<float>(own.y) || drawn.low > static_cast<float>(own.y + own.height))
            continue;
        // In front of the quad's plane at every corner, so at every pixel it covers.
        const bool before = std::all_of(drawn.world.begin(), drawn.world.end(), [&](const glm::vec3& c) {
            return glm::dot(normal, c - corners[0]) / eyeSide > LeastSeparation;
        });
        if (before) before_.push_back(&drawn);
    }
    bool anyCover = false;
    for (std::size_t row = firstRow_; row < lastRow_; ++row) {
        coverRow(row, covered_[row]);
        anyCover = anyCover || !covered_[row].empty();
    }
    if (!anyCover) return std::nullopt;
    std::vector<Box> boxes = boxesOf(FineStep);
    if (boxes.size() > MostBoxes) boxes = boxesOf(CoarseStep);
    joinToFew(boxes);
    // What the boxes spare of the quad's own box, counting twice where they overlap.
    long long open = 0;
    std::vector<Box> kept;
    for (const Box& box : boxes) {
        const int x = std::max(box.x, own.x), y = std::max(box.y, own.y);
        const int width = std::min(box.x + box.width, own.x + own.width) - x;
        const int height = std::min(box.y + box.height, own.y + own.height) - y;
        if (width <= 0 || height <= 0) continue;
        open += static_cast<long long>(width) * height;
        kept.push_back({x, y, width, height});
    }
    const long long spared = static_cast<long long>(own.width) * own.height - open;
    if (static_cast<double>(spared) < least) return std::nullopt;
    return Trim{std::move(kept), spared};
}

PlaneCover::Box PlaneCover::footprintOf(const Corners& corners) const {
    const Box screen{0, 0, static_cast<int>(std::ceil(screen_.x)), static_cast<int>(std::ceil(screen_.y))};
    glm::vec2 low(INFINITY), high(-INFINITY);
    for (const glm::vec3& corner : corners) {
        const glm::vec4 clip = viewProjection_ * glm::vec4(corner, 1.0f);
        const glm::vec2 window = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen_;
        if (!(clip.w > 0.0f) || !std::isfinite(window.x) || !std::isfinite(window.y)) return screen;
        low = glm::min(low, window);
        high = glm::max(high, window);
    }
    // Corners just in front of the eye land far off screen: kept to it before they become pixels.
    const auto pixel = [](float at, int most) {
        return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(most)));
    };
    const int x = pixel(std::floor(low.x), screen.width), y = pixel(std::floor(low.y), screen.height);
    const int right = pixel(std::ceil(high.x), screen.width), top = pixel(std::ceil(high.y), screen.height);
    return {x, y, std::max(right - x, 0), std::max(top - y, 0)};
}

void PlaneCover::coverRow(std::size_t row, std::vector<Span>& covered) const {
    covered.clear();
    const float low = static_cast<float>(row * RowPixels) - Margin;
    const float high = std::min(static_cast<float>((row + 1) * RowPixels), screen_.y) + Margin;
    // The band is cut where a quad begins or ends in it; between two cuts every quad reaching across
    // holds, by its convexity, what it holds on both lines, and the row is covered where each piece of
    // the band is.
    cuts_.assign({low, high});
    for (const Drawn* drawn : before_) {
        if (drawn->high <= low || drawn->low >= high) continue;
        for (const float y : {drawn->low, drawn->high})
            if (y > low && y < high) cuts_.push_back(y);
    }
    std::sort(cuts_.begin(), cuts_.end());
    for (std::size_t cut = 0; cut + 1 < cuts_.size(); ++cut) {
        const float from = cuts_[cut], to = cuts_[cut + 1];
        if (!(to > from)) continue;
        piece_.clear();
        for (const Drawn* drawn : before_) {
            if (drawn->low > from || drawn->high < to) continue;
            const Span held = heldAlong(drawn->window, from, to);
            if (held.y - held.x > 2.0f * Margin) piece_.push_back({held.x + Margin, held.y - Margin});
        }
        joinSpans(piece_);
        if (cut == 0)
            covered = piece_;
        else
            keepCommon(covered, piece_);
        if (covered.empty()) return;
    }
}

void PlaneCover::joinSpans(std::vector<Span>& spans) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.x < b.x; });
    std::size_t kept = 0;
    for (const Span& span : spans) {
        if (kept > 0 && span.x <= spans[kept - 1].y)
            spans[kept - 1].y = std::max(spans[kept - 1].y, span.y);
        else
            spans[kept++] = span;
    }
    spans.resize(kept);
}

void PlaneCover::keepCommon(std::vector<Span>& spans, const std::vector<Span>& others) {
    std::vector<Span> common;
    for (std::size_t a = 0, b = 0; a < spans.size() && b < others.size();) {
        const float from = std::max(spans[a].x, others[b].x), to = std::min(spans[a].y, others[b].y);
        if (to > from) common.push_back({from, to});
        if (spans[a].y < others[b].y)
            ++a;
        else
            ++b;
    }
    spans = std::move(common);
}

void PlaneCover::joinToFew(std::vector<Box>& boxes) {
    const auto area = [](const Box& box) { return static_cast<long long>(box.width) * box.height; };
    const auto hull = [](const Box& a, const Box& b) {
        const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        return Box{x, y, std::max(a.x + a.width, b.x + b.width) - x,
                   std::max(a.y + a.height, b.y + b.height) - y};
    };
    // Boxes come row after row: those near in the list lie near on screen.
    constexpr std::size_t Near = 8;
    while (boxes.size() > MostBoxes) {
        std::size_t bestA = 0, bestB = 1;
        long long least = -1;
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size() && b <= a + Near; ++b) {
                const long long added = area(hull(boxes[a], boxes[b])) - area(boxes[a]) - area(boxes[b]);
                if (least < 0 || added < least) {
                    least = added;
                    bestA = a;
                    bestB = b;
                }
            }
        boxes[bestA] = hull(boxes[bestA], boxes[bestB]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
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
    std::size_t sinceRow = firstRow_;
    const int height = static_cast<int>(std::ceil(screen_.y));
    // The open parts of the rows from sinceRow up to row, all alike, become boxes.
    const auto close = [&](std::size_t row) {
        const int bottom = static_cast<int>(sinceRow) * RowPixels;
        const int top = std::min(static_cast<int>(row) * RowPixels, height);
        for (const Span& part : previous_)
            boxes.push_back(
                {static_cast<int>(part.x), bottom, static_cast<int>(part.y - part.x), top - bottom});
    };
    for (std::size_t row = firstRow_; row < lastRow_; ++row) {
        openParts(covered_[row], quantum, open_);
        if (row > firstRow_ && open_ == previous_) continue;
        close(row);
        std::swap(previous_, open_);
        sinceRow = row;
    }
    close(lastRow_);
    return boxes;
}

}  // namespace engine
