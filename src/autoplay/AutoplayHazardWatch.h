#pragma once

#include <deque>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/input/Ray.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

namespace holdfast {

// How the bot sees the sweeping hazard: where it was a reaction time ago and how fast it was going
// then, carried forward to judge where the blade will be over the next moments. A sweep that starts
// or turns within the reaction time is seen late, as a player would see it, so the faster the
// hazard goes the more often the bot misjudges it.
class AutoplayHazardWatch {
public:
    struct Sight {
        double reactionSeconds = 0.05;  // how old the sight the bot acts on is
        double lookaheadSeconds = 0.1;  // how far ahead it judges the blade's path
        float marginUnits = 4.0f;       // room it keeps on either side of the blade (world units)
    };

    explicit AutoplayHazardWatch(Sight sight) : sight_(sight) {}

    // Once a frame, before the bot decides: where the hazard of the shown world is now; null when
    // there is none (or it is hidden).
    void observe(double time, const engine::SceneObject* hazard);
    // Whether the blade, as the bot judges its path, meets a ray from the camera within the
    // lookahead and `extraSeconds` more.
    bool threatens(const engine::Ray& ray, double extraSeconds = 0.0) const;

private:
    struct Seen {
        double time;
        glm::vec3 position;
    };
    // Where the hazard was at a past time, between the two sights around it.
    glm::vec3 positionAt(double time) const;
    // The finger's ray in the collider's space, worked out once per check.
    struct LocalRay {
        glm::mat4 toLocal;
        glm::vec3 direction;
    };
    bool meets(const engine::Ray& ray, const LocalRay& local, glm::vec3 position) const;
    // Whether the ray can meet the blade anywhere between the two ends of its judged path, `spread`
    // to either side: false means no point of the path needs trying.
    bool mayMeet(const engine::Ray& ray, const LocalRay& local, glm::vec3 first, glm::vec3 last,
                 glm::vec3 spread) const;

    Sight sight_;
    const engine::BoxCollider* collider_ = nullptr;
    std::deque<Seen> seen_;  // oldest first, back is now
};

}  // namespace holdfast
