#include "autoplay/AutoplayHazardWatch.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/input/BoxCollider.h"
#include "platform/scene/SceneObject.h"

namespace holdfast {

namespace {
// Sights older than this are dropped; the reaction time and the speed estimate look back less.
constexpr double MemorySeconds = 0.5;
// The speed is judged over this span before the sight the bot acts on.
constexpr double SpeedSpan = 1.0 / 30.0;
// Points of the judged path that are tried against the finger's ray.
constexpr int PathSamples = 8;

glm::vec3 worldPositionOf(const engine::SceneObject& object) {
    return glm::vec3(object.worldMatrix()[3]);
}
}  // namespace

void AutoplayHazardWatch::observe(double time, const engine::SceneObject* hazard) {
    collider_ = hazard && hazard->activeInHierarchy() ? hazard->GetComponent<engine::BoxCollider>() : nullptr;
    if (!collider_) {
        seen_.clear();
        return;
    }
    // A hazard last seen long ago (in another run) tells nothing of where it is going now.
    if (!seen_.empty() && time - seen_.back().time > MemorySeconds) seen_.clear();
    seen_.push_back({time, worldPositionOf(*hazard)});
    while (seen_.size() > 2 && seen_.front().time < time - MemorySeconds) seen_.pop_front();
}

glm::vec3 AutoplayHazardWatch::positionAt(double time) const {
    if (time <= seen_.front().time) return seen_.front().position;
    const auto later =
        std::find_if(seen_.begin(), seen_.end(), [time](const Seen& s) { return s.time >= time; });
    if (later == seen_.end()) return seen_.back().position;
    const Seen& before = *std::prev(later);
    const double span = later->time - before.time;
    const float share = span > 0.0 ? static_cast<float>((time - before.time) / span) : 1.0f;
    return before.position + (later->position - before.position) * share;
}

bool AutoplayHazardWatch::meets(const engine::Ray& ray, const LocalRay& local, glm::vec3 position) const {
    // The collider stands where the hazard is now; moving the ray the other way tests it elsewhere.
    const glm::vec3 moved = ray.origin - (position - seen_.back().position);
    return collider_->enterLocal(glm::vec3(local.toLocal * glm::vec4(moved, 1.0f)), local.direction)
        .has_value();
}

// Every point of the path, moved into the collider's space, shifts the collider by the same turn of
// its offset from where the blade is now; those shifts are affine in how far ahead and to which side,
// so the four ends bound them all, and a ray that misses the collider grown by those bounds misses
// every point. The bound is kept a thousandth larger than the figures it is made of, far above any
// rounding, so it never turns away a point that the exact test would meet.
bool AutoplayHazardWatch::mayMeet(const engine::Ray& ray, const LocalRay& local, glm::vec3 first,
                                  glm::vec3 last, glm::vec3 spread) const {
    const glm::mat3 turn(local.toLocal);
    const glm::vec3 now = seen_.back().position;
    glm::vec3 lowest(INFINITY);
    glm::vec3 highest(-INFINITY);
    for (const glm::vec3& end : {first, last})
        for (const float side : {-1.0f, 1.0f}) {
            const glm::vec3 shift = turn * (end + spread * side - now);
            lowest = glm::min(lowest, shift);
            highest = glm::max(highest, shift);
        }
    const glm::vec3 a = collider_->center - collider_->size * 0.5f;
    const glm::vec3 b = collider_->center + collider_->size * 0.5f;
    const glm::vec3 origin = glm::vec3(local.toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 slack = 1e-3f * (1.0f + glm::abs(origin) + glm::abs(a) + glm::abs(b) +
                                     glm::max(glm::abs(lowest), glm::abs(highest)));
    return engine::BoxCollider::enterBox(glm::min(a, b) + lowest - slack, glm::max(a, b) + highest + slack,
                                         origin, local.direction)
        .has_value();
}

bool AutoplayHazardWatch::threatens(const engine::Ray& ray, double extraSeconds) const {
    if (!collider_ || seen_.empty()) return false;
    const double now = seen_.back().time;
    const double sightTime = now - sight_.reactionSeconds;
    const glm::vec3 sighted = positionAt(sightTime);
    const glm::vec3 velocity = (sighted - positionAt(sightTime - SpeedSpan)) / static_cast<float>(SpeedSpan);
    // The room kept lies along its path; a hazard at rest gets it across the lanes, the way it sweeps.
    const glm::vec3 across =
        glm::length(velocity) > 1e-3f ? glm::normalize(velocity) : glm::vec3(1.0f, 0.0f, 0.0f);
    const double horizon = sight_.lookaheadSeconds + extraSeconds;
    const glm::mat4 toLocal = collider_->object().worldToLocalMatrix();
    const LocalRay local{toLocal, glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f))};
    const auto judgedAt = [&](int i) {
        const double ahead = sight_.reactionSeconds + horizon * i / PathSamples;
        return sighted + velocity * static_cast<float>(ahead);
    };
    if (!mayMeet(ray, local, judgedAt(0), judgedAt(PathSamples), across * sight_.marginUnits)) return false;
    for (int i = 0; i <= PathSamples; ++i) {
        const glm::vec3 judged = judgedAt(i);
        for (const float side : {-1.0f, 0.0f, 1.0f})
            if (meets(ray, local, judged + across * (side * sight_.marginUnits))) return true;
    }
    return false;
}

}  // namespace holdfast
