// The engine's own cost per frame: a scene of a few hundred components with updates, fixed steps,
// repeating calls and routines, stepped at the headless fixed delta.
#include <benchmark/benchmark.h>

#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

struct Busy : engine::ComponentOf<Busy> {
    static constexpr const char* TypeName = "Busy";
    int work = 0;
    void Update() override { ++work; }
    void FixedUpdate() override { ++work; }
    void Tick() { ++work; }
    engine::Routine Pulse() {
        for (;;) {
            ++work;
            co_await engine::WaitForSeconds{0.1f};
        }
    }
    engine::Routine Spin() {
        for (;;) {
            ++work;
            co_await engine::NextFrame{};
        }
    }
    const engine::OperationTable& operations() const override {
        static const engine::OperationTable table = engine::OperationsOf<Busy>()
                                                        .op("Tick", &Busy::Tick)
                                                        .routine("Pulse", &Busy::Pulse)
                                                        .routine("Spin", &Busy::Spin);
        return table;
    }
};

void FrameLoop(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    engine::Services services;
    engine::Scene scene(services);
    std::vector<Busy*> all;
    engine::SceneObject& root = scene.CreateObject("root");
    for (int i = 0; i < components; ++i) {
        engine::SceneObject& object = scene.CreateObject("busy" + std::to_string(i), &root);
        all.push_back(&object.AddComponent<Busy>());
    }
    scene.begin();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i % 2 == 0) all[i]->InvokeRepeating("Tick", 0.0f, 0.05f);
        all[i]->StartCoroutine(i % 3 == 0 ? "Spin" : "Pulse");
    }
    for (auto _ : state) scene.frame(1.0f / 60.0f);
    state.counters["components"] = components;
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(FrameLoop)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
