/*
 * Checks what happens when a scene is told to destroy a single component, with its object staying
 * or going too. Each test builds an object, calls begin, asks for the destruction and then runs
 * one frame, because the removal is carried out at the end of that frame. The journal shows
 * whether the doomed Probe's routine still steps, while Farewell counts its destroy hook through a
 * pointer to the test's own counter.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/scene/Services.h"

namespace {
using namespace engine;
using enginetest::Probe;

// Notes its own removal, so the test sees the hook run once.
struct Farewell : ComponentOf<Farewell> {
    static constexpr const char* TypeName = "Farewell";
    int* farewells = nullptr;
    void OnDestroy() override { ++*farewells; }
};

class ComponentDestroyTest : public ::testing::Test {
protected:
    ComponentDestroyTest() : scene(services) {}

    Services services;
    Scene scene;
    std::vector<std::string> journal;
};

// A button loses an offer's component while the button itself stays: the component alone goes,
// with its routines and its lifetime, at the end of the frame.
TEST_F(ComponentDestroyTest, OnlyTheComponentGoesAndOnlyAtTheEndOfTheFrame) {
    SceneObject& object = scene.CreateObject("Button");
    auto& kept = object.AddComponent<Probe>();
    auto& doomed = object.AddComponent<Probe>();
    int farewells = 0;
    object.AddComponent<Farewell>().farewells = &farewells;
    doomed.journal = &journal;
    scene.begin();
    doomed.StartCoroutine("Stepper");
    const std::weak_ptr<void> life = doomed.lifetime();
    const WeakRef<Probe> reference(&doomed);

    scene.Destroy(doomed);
    EXPECT_FALSE(doomed.isActive());
    EXPECT_FALSE(life.expired()) << "the component lives to the end of the frame";
    // Counted after the request but before the frame, so a step taken by the doomed routine during
    // the frame would show.
    const std::size_t stepsBefore = journal.size();
    scene.frame(0.02f);

    EXPECT_EQ(journal.size(), stepsBefore) << "its routine was stopped";
    EXPECT_TRUE(life.expired());
    EXPECT_EQ(reference.get(), nullptr);
    EXPECT_EQ(farewells, 0) << "a sibling is not destroyed with it";
    EXPECT_EQ(object.components().size(), 2u);
    EXPECT_EQ(object.GetComponent<Probe>(), &kept);
    EXPECT_EQ(kept.updates, 1);
    EXPECT_FALSE(object.isDestroyed());
}

TEST_F(ComponentDestroyTest, TheDestroyHookRunsOnceEvenWhenTheObjectGoesToo) {
    SceneObject& object = scene.CreateObject("Panel");
    int farewells = 0;
    auto& farewell = object.AddComponent<Farewell>();
    farewell.farewells = &farewells;
    scene.begin();

    // Three requests fall into one frame, two for the component and one for its object, yet the
    // hook may run just once.
    scene.Destroy(farewell);
    scene.Destroy(farewell);
    scene.Destroy(object);
    scene.frame(0.02f);

    EXPECT_EQ(farewells, 1);
    EXPECT_EQ(scene.Find("Panel"), nullptr);
}

}  // namespace
