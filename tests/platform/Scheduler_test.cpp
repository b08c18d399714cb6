/*
 * Checks that a repeating call requested by operation name keeps its period: 60 frames of 1/60 s
 * add up to one second, so a first delay and a period of 0.1 s give ten ticks.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/Services.h"

namespace {
using namespace engine;

struct Counter : ComponentOf<Counter> {
    static constexpr const char* TypeName = "Counter";
    int ticks = 0;
    void Tick() { ++ticks; }
    const OperationTable& operations() const override {
        static const OperationTable table = OperationsOf<Counter>().op("Tick", &Counter::Tick);
        return table;
    }
};

TEST(Smoke, RepeatingCallRuns) {
    Services services;
    Scene scene(services);
    auto& counter = scene.CreateObject("o").AddComponent<Counter>();
    scene.begin();
    counter.InvokeRepeating("Tick", 0.1f, 0.1f);
    for (int i = 0; i < 60; ++i) scene.frame(1.0f / 60.0f);
    EXPECT_EQ(counter.ticks, 10);
}
}  // namespace
