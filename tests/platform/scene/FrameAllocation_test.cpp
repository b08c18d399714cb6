#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

// Every allocation of this test program is counted; the address checks bring their own allocator,
// so there the count is not kept and the test is skipped.
#if defined(__SANITIZE_ADDRESS__)
#define HOLDFAST_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOLDFAST_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef HOLDFAST_COUNTS_ALLOCATIONS
#define HOLDFAST_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> allocations{0};
}  // namespace

#if HOLDFAST_COUNTS_ALLOCATIONS
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

namespace {
using namespace engine;

// Busy the way a game's components are: an update, a fixed step, a repeating call with a name too
// long to sit inside a string, a routine each frame and one on a timer.
struct Steady : ComponentOf<Steady> {
    static constexpr const char* TypeName = "Steady";
    int work = 0;
    void Update() override { ++work; }
    void FixedUpdate() override { ++work; }
    void SpawnTheNextWaveOfSparks() { ++work; }
    Routine Spin() {
        for (;;) {
            ++work;
            co_await NextFrame{};
        }
    }
    Routine Pulse() {
        for (;;) {
            ++work;
            co_await WaitForSeconds{0.1f};
        }
    }
    const OperationTable& operations() const override {
        static const OperationTable table =
            OperationsOf<Steady>()
                .op("SpawnTheNextWaveOfSparks", &Steady::SpawnTheNextWaveOfSparks)
                .routine("Spin", &Steady::Spin)
                .routine("Pulse", &Steady::Pulse);
        return table;
    }
};

TEST(FrameAllocationTest, SteadyFrameAllocatesNothing) {
    if (!HOLDFAST_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the address checks";
    Services services;
    Scene scene(services);
    for (int i = 0; i < 20; ++i) {
        auto& steady = scene.CreateObject("steady" + std::to_string(i)).AddComponent<Steady>();
        (void)steady;
    }
    scene.begin();
    for (const auto& object : scene.objects()) {
        auto& steady = *object->GetComponent<Steady>();
        steady.InvokeRepeating("SpawnTheNextWaveOfSparks", 0.0f, 0.05f);
        steady.StartCoroutine("Spin");
        steady.StartCoroutine("Pulse");
    }
    for (int i = 0; i < 60; ++i) scene.frame(1.0f / 60.0f);

    const long before = allocations.load();
    for (int i = 0; i < 120; ++i) scene.frame(1.0f / 60.0f);
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
