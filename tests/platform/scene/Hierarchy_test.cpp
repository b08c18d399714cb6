// Objects keep their activation in the hierarchy and their world placement instead of deriving them
// on every query; these tests change the chain in every way the game does and compare with values
// derived afresh from the local fields.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

namespace {
using namespace engine;

// A point is scaled first, then rotated, then moved, since the rightmost matrix applies first.
// Swapping the factors would scale or turn the offset itself.
glm::mat4 freshLocal(const SceneObject& o) {
    return glm::translate(glm::mat4(1.0f), o.localPosition) * glm::mat4_cast(o.localRotation) *
           glm::scale(glm::mat4(1.0f), o.localScale);
}

// Walks up to the top by recursion with the parent's matrix on the left, reading nothing but local
// fields and parent links, so a stale kept value cannot leak into the expectation.
glm::mat4 freshWorld(const SceneObject& o) {
    return o.parent() ? freshWorld(*o.parent()) * freshLocal(o) : freshLocal(o);
}

// The walk starts at the object itself, so one switched-off link anywhere from it up to its top
// makes the answer false.
bool freshActive(const SceneObject& o) {
    for (const SceneObject* up = &o; up; up = up->parent())
        if (!up->activeSelf()) return false;
    return true;
}

// glm indexes a matrix by column first. EXPECT rather than ASSERT lets one failure report all the
// elements that differ, which shows whether the translation or the rotation part went wrong.
void expectNear(const glm::mat4& actual, const glm::mat4& expected, const std::string& what) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(actual[column][row], expected[column][row], 1e-4f)
                << what << " [" << column << "][" << row << "]";
}

// root -> mid -> leaf, plus a second root to move things under.
struct Chain {
    // Must stay declared before scene: members are built in order and destroyed in reverse, so the
    // services exist before the scene takes them and outlast it.
    Services services;
    Scene scene{services};
    SceneObject& root = scene.CreateObject("root");
    SceneObject& mid = scene.CreateObject("mid", &root);
    SceneObject& leaf = scene.CreateObject("leaf", &mid);
    SceneObject& other = scene.CreateObject("other");

    // Each link gets a different kind of transform, so a skipped level or a wrong order changes
    // the result. The leaf starts at about (0.87, 2, 0.77): its offset doubles to (1, 0, -2),
    // turns 30 degrees about y to (-0.13, 0, -2.23), then gains the root's (1, 2, 3).
    Chain() {
        root.localPosition = {1.0f, 2.0f, 3.0f};
        mid.localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
        mid.localScale = {2.0f, 2.0f, 2.0f};
        leaf.localPosition = {0.5f, 0.0f, -1.0f};
        other.localPosition = {-4.0f, 0.0f, 0.0f};
        other.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    }
    std::vector<SceneObject*> all() { return {&root, &mid, &leaf, &other}; }
};

// One test case: a mutation applied to a new Chain. The name becomes part of the test's name, so
// it may hold only letters, digits and underscores and must be unique within its suite.
struct Change {
    std::string name;
    std::function<void(Chain&)> apply;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing case would be shown as raw bytes.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class PlacementTest : public ::testing::TestWithParam<Change> {};

TEST_P(PlacementTest, WorldPlacementFollowsTheChange) {
    Chain chain;
    // Without this read the first query after the change would compute from the current fields
    // anyway, and a missed invalidation would go unnoticed.
    for (SceneObject* o : chain.all()) (void)o->worldMatrix();  // every derived value is held now
    GetParam().apply(chain);
    // Objects outside the changed part are compared too, so a change that disturbs an unrelated
    // tree also fails.
    for (SceneObject* o : chain.all()) {
        const glm::mat4 expected = freshWorld(*o);
        expectNear(o->worldMatrix(), expected, o->name + " world");
        expectNear(o->worldToLocalMatrix(), glm::inverse(expected), o->name + " inverse");
        const glm::vec3 position = o->position();
        // The fourth column of an affine matrix is its translation, which is the object's world
        // position.
        EXPECT_NEAR(glm::distance(position, glm::vec3(expected[3])), 0.0f, 1e-4f) << o->name;
        const glm::vec3 axis = o->rotation() * glm::vec3(1, 0, 0);
        // A w of 0 drops the translation, and normalising drops the scale. The result equals a
        // pure rotation of the x axis only while no rotated object sits below an unevenly scaled
        // one, so a new case must keep to that.
        const glm::vec3 expectedAxis = glm::normalize(glm::vec3(expected * glm::vec4(1, 0, 0, 0)));
        EXPECT_NEAR(glm::distance(axis, expectedAxis), 0.0f, 1e-4f) << o->name << " rotation";
    }
}

// The cases write whole vectors, single components, rotations and parents, because a write to a
// local field goes through no scene call and must still show in the next query. Writing one
// component, as an animation curve would, is the easiest of these to miss.
INSTANTIATE_TEST_SUITE_P(
    EveryWayTheChainChanges, PlacementTest,
    ::testing::Values(
        Change{"RootMoves",
               [](Chain& c) {
                   c.root.localPosition = {7.0f, -1.0f, 0.0f};
               }},
        Change{"OneAxisOfTheRootIsKeyed", [](Chain& c) { c.root.localPosition[1] = 9.0f; }},
        Change{
            "MiddleTurns",
            [](Chain& c) { c.mid.localRotation = glm::angleAxis(glm::radians(-75.0f), glm::vec3(1, 0, 0)); }},
        Change{"MiddleScales", [](Chain& c) { c.mid.localScale[2] = 0.25f; }},
        Change{"LeafMovesUnderAMovedParent",
               [](Chain& c) {
                   // The parent and the child both change before anything is queried, so the leaf
                   // must pick up its own new offset and the new placement above it in one go.
                   c.mid.localPosition = {0.0f, 5.0f, 0.0f};
                   c.leaf.localPosition = {1.0f, 1.0f, 1.0f};
               }},
        Change{"LeafChangesParentKeepingItsPlace", [](Chain& c) { c.leaf.SetParent(&c.other, true); }},
        Change{"MiddleLeavesForTheTopWithoutItsPlace", [](Chain& c) { c.mid.SetParent(nullptr, false); }},
        Change{"NewParentMovesAfterTheMove",
               [](Chain& c) {
                   // Without keeping its place the leaf retains its local fields and jumps: its
                   // offset (0.5, 0, -1) turns 90 degrees about z under the new parent and lands
                   // at (-4, 0.5, -1).
                   c.leaf.SetParent(&c.other, false);
                   (void)c.leaf.worldMatrix();
                   // The leaf's matrix was read again after the move, so this change has to reach
                   // it through the new link. The tripled x axis takes it from (-4, 0.5, -1) to
                   // (-4, 1.5, -1).
                   c.other.localScale = {3.0f, 1.0f, 1.0f};
               }},
        Change{"PlacedInWorldSpace",
               [](Chain& c) {
                   // This case proves only that the local fields and the world values agree
                   // afterwards. Whether the object lands at the requested point is checked by
                   // SetPositionLandsWhereAskedUnderAMovedParent.
                   c.leaf.setPosition({10.0f, 0.0f, 0.0f});
                   // The middle object's scale is even, so a world rotation can be turned into a
                   // local one without shear and the axis comparison stays valid.
                   c.leaf.setRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

TEST(PlacementTest, SetPositionLandsWhereAskedUnderAMovedParent) {
    Chain chain;
    (void)chain.leaf.position();
    // The leaf's placement was read before this move. If setPosition worked from the parent's old
    // matrix, the leaf would miss its target by the move itself, ending at (4, 1, 6) instead of
    // (4, 4, 4).
    chain.mid.localPosition = {0.0f, -3.0f, 2.0f};
    chain.leaf.setPosition({4.0f, 4.0f, 4.0f});
    EXPECT_NEAR(glm::distance(chain.leaf.position(), glm::vec3(4.0f)), 0.0f, 1e-4f);
}

class ActivationTest : public ::testing::TestWithParam<Change> {};

// The expected value comes from the activeSelf flags and parent links alone, so a case fails when
// a kept hierarchy flag was not refreshed somewhere below the change.
TEST_P(ActivationTest, ActiveInHierarchyFollowsTheChange) {
    Chain chain;
    GetParam().apply(chain);
    for (SceneObject* o : chain.all()) EXPECT_EQ(o->activeInHierarchy(), freshActive(*o)) << o->name;
}

INSTANTIATE_TEST_SUITE_P(EveryWayTheChainChanges, ActivationTest,
                         ::testing::Values(Change{"RootOff", [](Chain& c) { c.root.SetActive(false); }},
                                           Change{"RootOffAndOnWithTheMiddleOff",
                                                  [](Chain& c) {
                                                      c.mid.SetActive(false);
                                                      c.root.SetActive(false);
                                                      // Switching the root back on must stop at the middle
                                                      // object, whose own flag is still off: the root ends
                                                      // active, while mid and leaf stay inactive.
                                                      c.root.SetActive(true);
                                                  }},
                                           Change{"LeafLeavesAnInactiveParent",
                                                  [](Chain& c) {
                                                      c.mid.SetActive(false);
                                                      // The leaf's own flag was never turned off, so
                                                      // leaving the inactive parent must make it active
                                                      // again with no SetActive call.
                                                      c.leaf.SetParent(&c.other);
                                                  }},
                                           Change{"SubtreeMovesUnderAnInactiveParent",
                                                  [](Chain& c) {
                                                      c.other.SetActive(false);
                                                      // Both mid and leaf turn inactive here although
                                                      // their own flags stay on, so the move has to
                                                      // refresh the whole subtree and not just the moved
                                                      // object.
                                                      c.mid.SetParent(&c.other);
                                                  }},
                                           Change{"ChildMadeUnderAnInactiveParent",
                                                  [](Chain& c) {
                                                      c.mid.SetActive(false);
                                                      // The leaf's own flag is on and only its parent is
                                                      // off, so the new object has to take the leaf's
                                                      // activation in the hierarchy, not its own flag.
                                                      c.scene.CreateObject("late", &c.leaf);
                                                      // Checked inside the change because all() lists just
                                                      // the four original objects.
                                                      EXPECT_FALSE(c.leaf.GetChild(0).activeInHierarchy());
                                                  }},
                                           Change{"CopyOfATreeWithAnInactiveChild",
                                                  [](Chain& c) {
                                                      c.mid.SetActive(false);
                                                      SceneObject& copy =
                                                          c.scene.Instantiate(c.root, &c.other);
                                                      // This is the leaf's copy. It is inactive because
                                                      // the copied middle object carries the switched-off
                                                      // flag along.
                                                      EXPECT_FALSE(
                                                          copy.GetChild(0).GetChild(0).activeInHierarchy());
                                                      // Shows that the copy hangs on its new parent: the
                                                      // source root is still active, so only the link to
                                                      // other can turn the copy off.
                                                      c.other.SetActive(false);
                                                      EXPECT_FALSE(copy.activeInHierarchy());
                                                  }}),
                         [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

// Hooks overridden at different levels of a class chain; the frame loop must still call each.
struct StepsInBase : Component {
    // Pushed to without a null check, so it must be set before the first fixed step.
    std::vector<std::string>* journal = nullptr;
    void FixedUpdate() override { journal->push_back("base.fixed"); }
};

// Overrides no hook itself, so a check that looked only at the most derived class would miss the
// inherited FixedUpdate.
struct StepsThroughBase : ComponentOf<StepsThroughBase, StepsInBase> {
    static constexpr const char* TypeName = "StepsThroughBase";
};

struct Updates : ComponentOf<Updates> {
    static constexpr const char* TypeName = "Updates";
    std::vector<std::string>* journal = nullptr;
    std::string label;
    std::function<void(Updates&)> once;
    void Update() override {
        journal->push_back(label + ".update");
        // The function is moved out before it is called, so it runs a single time and stays alive
        // in the local variable whatever it does to this component.
        if (auto run = std::exchange(once, nullptr)) run(*this);
    }
};

// Both frames run one fixed step before the updates, which puts base.fixed first although its
// component was added after the first Updates.
TEST(FrameHookTest, EveryOverriddenHookRunsInCreationOrder) {
    Services services;
    Scene scene(services);
    std::vector<std::string> journal;
    SceneObject& holder = scene.CreateObject("holder");
    auto& first = holder.AddComponent<Updates>();
    holder.AddComponent<StepsThroughBase>().journal = &journal;
    auto& second = scene.CreateObject("second").AddComponent<Updates>();
    first.journal = second.journal = &journal;
    first.label = "first";
    second.label = "second";
    first.once = [&](Updates& self) {
        // Made during the updates: starts and runs from the next frame on.
        auto& late = self.scene().CreateObject("late").AddComponent<Updates>();
        late.journal = &journal;
        late.label = "late";
        // The second component's turn in this frame has not come yet, so switching its object off
        // now must keep second.update out of the journal altogether.
        second.object().SetActive(false);
    };
    scene.begin();

    scene.frame(0.02f);
    scene.frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"base.fixed", "first.update", "base.fixed", "first.update",
                                                 "late.update"}));
}

// A component that waits for its start: the ways it becomes able to run after quiet frames.
struct Wake {
    std::string name;
    // Receives both the inactive ancestor and the disabled component, since either one alone keeps
    // the component from starting.
    std::function<void(SceneObject& parked, Component& waiting)> wake;
};
void PrintTo(const Wake& wake, std::ostream* out) {
    *out << wake.name;
}

class WaitingStartTest : public ::testing::TestWithParam<Wake> {};

TEST_P(WaitingStartTest, StartsInTheFrameAfterItCanRun) {
    Services services;
    Scene scene(services);
    std::vector<std::string> journal;
    SceneObject& parked = scene.CreateObject("parked");
    SceneObject& holder = scene.CreateObject("holder", &parked);
    auto& waiting = holder.AddComponent<Updates>();
    waiting.journal = &journal;
    waiting.label = "waiting";
    // Two separate blocks are set: the component is disabled and its grandparent-side object is
    // off, while the holder's own flag stays on.
    waiting.enabled = false;
    parked.SetActive(false);
    scene.begin();
    // Several idle frames pass first, so a scene that stops looking at components unable to run
    // must notice the later wake-up by itself.
    for (int i = 0; i < 3; ++i) scene.frame(0.02f);
    ASSERT_TRUE(journal.empty());

    GetParam().wake(parked, waiting);
    scene.frame(0.02f);
    // Exactly one entry is expected, which also proves that a frame run inside the wake function,
    // with one block still in place, ran nothing.
    EXPECT_EQ(journal, std::vector<std::string>{"waiting.update"});
}

INSTANTIATE_TEST_SUITE_P(EveryWayToWake, WaitingStartTest,
                         ::testing::Values(Wake{"ParentTurnsActiveThenEnabled",
                                                [](SceneObject& parked, Component& waiting) {
                                                    parked.SetActive(true);
                                                    // The hierarchy is active now but the component is
                                                    // still disabled, so this frame must neither update
                                                    // it nor lose track of it.
                                                    waiting.scene().frame(0.02f);
                                                    waiting.enabled = true;
                                                }},
                                           Wake{"EnabledThenParentTurnsActive",
                                                [](SceneObject& parked, Component& waiting) {
                                                    waiting.enabled = true;
                                                    waiting.scene().frame(0.02f);
                                                    parked.SetActive(true);
                                                }},
                                           Wake{"MovedOutOfTheInactiveParent",
                                                [](SceneObject&, Component& waiting) {
                                                    waiting.enabled = true;
                                                    // The old parent stays inactive. Only the move frees
                                                    // the holder, so a change of parent must wake
                                                    // components just as SetActive does.
                                                    waiting.object().SetParent(nullptr);
                                                }}),
                         [](const ::testing::TestParamInfo<Wake>& info) { return info.param.name; });

}  // namespace
