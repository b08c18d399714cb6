// The engine's own cost per frame: a scene of a few hundred components with updates, fixed steps,
// repeating calls and routines, stepped at the headless fixed delta. PlainLoop is its floor: the
// same work for the same components written as a plain C++ loop over an array, no engine in between
// (counter xPlainLoop of FrameLoop is the ratio, measured in the same run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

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

// Time per frame of one block of frames of step.
template <class Step>
double microsecondsPerFrame(int frames, Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           frames;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What the engine's frame does for the busy components, by hand, as a plain C++ game loop would
// write it: components behind an interface, each on the heap; an update, a fixed step on the same
// 0.02 s clock, a call every 0.05 s for every second one, and a routine that wakes every frame
// (every third) or every 0.1 s, with the times kept as the scene keeps them.
struct PlainComponent {
    virtual ~PlainComponent() = default;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    virtual void Tick() = 0;
    virtual void Resume() = 0;
    bool ticks = false;
    bool spins = false;
    double nextTick = 0.0;
    double nextPulse = 0.0;
};

struct PlainBusy : PlainComponent {
    int work = 0;
    void Update() override { ++work; }
    void FixedUpdate() override { ++work; }
    void Tick() override { ++work; }
    void Resume() override { ++work; }
};

struct PlainScene {
    static constexpr float FixedStep = engine::Scene::FixedStep;
    static constexpr double Slack = 1e-6;
    std::vector<std::unique_ptr<PlainComponent>> components;
    double time = 0.0;
    float accumulator = 0.0f;

    void frame(float delta) {
        time += delta;
        accumulator += delta;
        while (accumulator >= FixedStep - 1e-6f) {
            accumulator -= FixedStep;
            for (auto& c : components) c->FixedUpdate();
        }
        for (auto& c : components) c->Update();
        for (auto& c : components)
            if (c->ticks && c->nextTick <= time + Slack) {
                c->nextTick += 0.05f;
                c->Tick();
            }
        for (auto& c : components) {
            if (c->spins) {
                c->Resume();
            } else if (c->nextPulse <= time + Slack) {
                c->Resume();
                c->nextPulse = time + 0.1f;
            }
        }
    }
};

std::unique_ptr<PlainScene> makePlainScene(int components) {
    auto scene = std::make_unique<PlainScene>();
    for (int i = 0; i < components; ++i) {
        auto busy = std::make_unique<PlainBusy>();
        busy->ticks = i % 2 == 0;
        busy->spins = i % 3 == 0;
        busy->nextPulse = 0.1f;
        busy->Resume();  // the routine's first step runs when it starts
        scene->components.push_back(std::move(busy));
    }
    return scene;
}

void plainFrame(PlainScene& scene) {
    scene.frame(1.0f / 60.0f);
    benchmark::ClobberMemory();
}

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
    // The floor timed in turns with the engine, block by block on the same core, so that both see
    // the same machine even when other work comes and goes: the median of the blocks' ratios.
    const auto plain = makePlainScene(components);
    constexpr int Rounds = 41;
    constexpr int FramesPerBlock = 500;
    std::vector<double> ratios, engineTimes, plainTimes;
    for (int round = 0; round < Rounds; ++round) {
        engineTimes.push_back(microsecondsPerFrame(FramesPerBlock, [&] { scene.frame(1.0f / 60.0f); }));
        plainTimes.push_back(microsecondsPerFrame(FramesPerBlock, [&] { plainFrame(*plain); }));
        ratios.push_back(engineTimes.back() / plainTimes.back());
    }
    state.counters["xPlainLoop"] = median(ratios);
    state.counters["engineUs"] = median(engineTimes);
    state.counters["plainUs"] = median(plainTimes);
    state.counters["components"] = components;
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void PlainLoop(benchmark::State& state) {
    const auto scene = makePlainScene(static_cast<int>(state.range(0)));
    for (auto _ : state) plainFrame(*scene);
    state.counters["components"] = static_cast<double>(state.range(0));
}

BENCHMARK(FrameLoop)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
