#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

namespace {
using namespace engine;

// Counts what reaches it through a counter that outlives it, so a call or routine that runs after
// the component is gone shows as a count (and as a use after free under the address checks).
struct Counted : ComponentOf<Counted> {
    static constexpr const char* TypeName = "Counted";
    int* fired = nullptr;
    bool invokeOnDestroy = false;
    int spawned = 0;

    void Bump() { ++*fired; }
    void OnDestroy() override {
        if (invokeOnDestroy) Invoke("Bump", 0.0f);
    }
    Routine Beat() {
        for (;;) {
            ++*fired;
            co_await NextFrame{};
        }
    }
    // Starts many routines while it runs, so the scheduler's list moves under it.
    Routine Brood() {
        for (int i = 0; i < 64; ++i) {
            StartCoroutine("Beat");
            ++spawned;
        }
        co_await NextFrame{};
        spawned += 1000;
    }
    const OperationTable& operations() const override {
        static const OperationTable table = OperationsOf<Counted>()
                                                .op("Bump", &Counted::Bump)
                                                .routine("Beat", &Counted::Beat)
                                                .routine("Brood", &Counted::Brood);
        return table;
    }
};

struct LateCallCase {
    const char* name;
    bool destroyObject;    // else the component alone
    bool invokeOnDestroy;  // else right after Destroy, in the same frame
};

class LateCallTest : public ::testing::TestWithParam<LateCallCase> {};

// A call set on a component that is already on its way out is dropped with it, not fired at freed
// memory in a later frame.
TEST_P(LateCallTest, NeverFiresAfterItsOwnerIsGone) {
    Services services;
    Scene scene(services);
    int fired = 0;
    SceneObject& object = scene.CreateObject("doomed");
    auto& counted = object.AddComponent<Counted>();
    counted.fired = &fired;
    counted.invokeOnDestroy = GetParam().invokeOnDestroy;
    scene.begin();
    counted.InvokeRepeating("Bump", 0.05f, 0.02f);
    if (GetParam().destroyObject)
        scene.Destroy(object);
    else
        scene.Destroy(counted);
    if (!GetParam().invokeOnDestroy) counted.InvokeRepeating("Bump", 0.0f, 0.02f);
    scene.frame(1.0f / 60.0f);  // swept at the end of this frame
    // A newcomer of the same kind most likely takes the freed place: a call kept for the old one
    // would reach it.
    scene.CreateObject("successor").AddComponent<Counted>().fired = &fired;
    for (int i = 0; i < 10; ++i) scene.frame(1.0f / 60.0f);
    EXPECT_EQ(fired, 0);
}

INSTANTIATE_TEST_SUITE_P(Owners, LateCallTest,
                         ::testing::Values(LateCallCase{"ObjectThenCall", true, false},
                                           LateCallCase{"ComponentThenCall", false, false},
                                           LateCallCase{"ObjectCallFromDestroyHook", true, true},
                                           LateCallCase{"ComponentCallFromDestroyHook", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SchedulerOwnershipTest, RoutineStartingManyRoutinesKeepsItsOwnPlace) {
    Services services;
    Scene scene(services);
    int fired = 0;
    auto& counted = scene.CreateObject("brood").AddComponent<Counted>();
    counted.fired = &fired;
    scene.begin();
    counted.StartCoroutine("Brood");
    EXPECT_EQ(counted.spawned, 64);
    EXPECT_EQ(fired, 64) << "each runs at once up to its first wait";
    scene.frame(1.0f / 60.0f);
    EXPECT_EQ(counted.spawned, 1064) << "the routine that started them went on where it stood";
    EXPECT_EQ(fired, 128);
    EXPECT_EQ(scene.scheduler().runningRoutines(counted, "Brood"), 0u);
    EXPECT_EQ(scene.scheduler().runningRoutines(counted, "Beat"), 64u);
}

}  // namespace
