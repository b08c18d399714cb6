#include "autoplay/AutoplayHazardWatch.h"

#include <gtest/gtest.h>

#include "platform/input/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"

namespace {

using holdfast::AutoplayHazardWatch;

// A hazard 10 units wide sweeping along x; the finger's ray comes straight down the z axis onto
// x = 0, so the blade is over the finger while it is within 5 units of it.
struct Sweep {
    const char* what;
    float restAt;      // where it rests at first
    float speed;       // units per second along x once it moves (negative: toward the finger)
    double movingFor;  // seconds of motion before the bot judges
    float marginUnits;
    bool threatens;
};

class HazardSight : public ::testing::TestWithParam<Sweep> {
protected:
    static constexpr double Frame = 1.0 / 60.0;
    static constexpr double Watched = 0.5;

    HazardSight() : scene(services), hazard(scene.CreateObject("Hazard")) {
        hazard.AddComponent<engine::BoxCollider>().size = glm::vec3(10.0f);
    }

    bool judge(const Sweep& sweep) {
        AutoplayHazardWatch watch({0.05, 0.1, sweep.marginUnits});
        const double movesFrom = Watched - sweep.movingFor;
        for (double t = 0.0; t <= Watched + 1e-9; t += Frame) {
            const double moving = std::max(0.0, t - movesFrom);
            hazard.localPosition.x = sweep.restAt + sweep.speed * static_cast<float>(moving);
            watch.observe(t, &hazard);
        }
        return watch.threatens(engine::Ray{{0.0f, 0.0f, 100.0f}, {0.0f, 0.0f, -1.0f}});
    }

    engine::Services services;
    engine::Scene scene;
    engine::SceneObject& hazard;
};

TEST_P(HazardSight, JudgesTheBladeWhereTheBotLastSawItGoing) {
    EXPECT_EQ(judge(GetParam()), GetParam().threatens) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, HazardSight,
    ::testing::Values(Sweep{"resting well aside", 40.0f, 0.0f, 0.0, 4.0f, false},
                      Sweep{"resting over the finger", 0.0f, 0.0f, 0.0, 0.0f, true},
                      Sweep{"resting just aside, no room kept", 8.0f, 0.0f, 0.0, 0.0f, false},
                      Sweep{"resting just aside, room kept", 8.0f, 0.0f, 0.0, 4.0f, true},
                      Sweep{"coming and there within the lookahead", 45.0f, -150.0f, 0.2, 0.0f, true},
                      Sweep{"coming but still far", 90.0f, -150.0f, 0.2, 0.0f, false},
                      Sweep{"gone past and going away", 10.0f, 150.0f, 0.2, 0.0f, false},
                      Sweep{"set off within the reaction time: seen too late", 30.0f, -300.0f, 0.04, 0.0f,
                            false},
                      Sweep{"set off just before: seen in time", 30.0f, -300.0f, 0.09, 0.0f, true}));

TEST(HazardSightWithoutHazard, SeesNoThreat) {
    AutoplayHazardWatch watch({});
    watch.observe(0.0, nullptr);
    EXPECT_FALSE(watch.threatens(engine::Ray{}));
}

}  // namespace
