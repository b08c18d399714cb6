/*
 * Drives the scene's scheduler frame by frame with chosen deltas and checks when routines, delayed
 * calls and fixed steps run. The fixture provides one started Probe whose journal, counters and
 * recorded times are the evidence, and it catches log lines so that faults can be checked. No real
 * time passes: scene time moves only through the deltas given to frame.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/scene/Services.h"
#include "platform/system/Log.h"

namespace {
using namespace engine;
using enginetest::Probe;

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is shared by the whole process and this one captures the fixture, so TearDown
        // has to put the old one back before the fixture is gone.
        previousSink_ = Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
        probe = &scene.CreateObject("holder").AddComponent<Probe>();
        probe->journal = &journal;
        scene.begin();
        // Removes the create and start entries, so the tests see only what they trigger
        // themselves.
        journal.clear();
    }
    void TearDown() override { Log::setSink(previousSink_); }
    void frames(int count, float delta = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) scene.frame(delta);
    }

    // Declared before the scene because the scene is built from it and must be destroyed first.
    Services services;
    Scene scene{services};
    Probe* probe = nullptr;
    std::vector<std::string> journal;
    std::vector<std::string> logLines;
    Log::Sink previousSink_;
};

TEST_F(SchedulerTest, RoutineRunsAtOnceUpToItsFirstWait) {
    probe->StartCoroutine("Waiter", 0.1f);
    EXPECT_EQ(journal, std::vector<std::string>{"probe.before"});
}

TEST_F(SchedulerTest, WaitForSecondsResumesInFirstFrameAtOrPastTheTime) {
    // Starts the routine away from time zero, so the wait must count from the start of the routine
    // and not of the scene.
    frames(1);  // time 1/60
    probe->StartCoroutine("Waiter", 0.1f);
    frames(5);  // start + 5/60 s
    EXPECT_EQ(journal.size(), 1u);
    frames(1);  // start + 6/60 s = start + 0.1 s
    ASSERT_EQ(journal.size(), 2u);
    // One frame before the start plus six of 1/60 s make frame 7.
    EXPECT_EQ(journal[1], "probe.after@7");
}

TEST_F(SchedulerTest, NextFrameResumesOncePerFrame) {
    probe->StartCoroutine("Stepper");
    frames(3);
    // Step 0 is written by StartCoroutine before any frame, and the three frames add one step
    // each.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"probe.step@0", "probe.step@1", "probe.step@2", "probe.step@3"}));
}

TEST_F(SchedulerTest, StoppingByNameStopsEveryInstanceOfThatName) {
    probe->StartCoroutine("Stepper");
    probe->StartCoroutine("Stepper");
    probe->StartCoroutine("Waiter", 0.05f);
    EXPECT_EQ(scene.scheduler().runningRoutines(*probe, "Stepper"), 2u);
    probe->StopCoroutine("Stepper");
    journal.clear();
    frames(5);
    // Only the waiter is left, and its 0.05 s are over in the third frame of 1/60 s.
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.after@3"}));
}

TEST_F(SchedulerTest, RepeatingCallLosesNoTickWhenFramesAreSlow) {
    probe->InvokeRepeating("Tick", 0.1f, 0.1f);
    // By time 2.0 twenty ticks are due but only eight have run, so twelve are owed.
    frames(8, 0.25f);  // 2 s of slow frames: at most one call a frame
    EXPECT_EQ(probe->ticks, 8);
    // The next 1.2 s bring twelve more due ticks. With the twelve owed that makes 24, and 8 + 24 =
    // 32.
    frames(120, 0.01f);           // fast frames catch up on every due tick
    EXPECT_EQ(probe->ticks, 32);  // due at 0.1, 0.2, … 3.2 by time 3.2
    // Scene time stands still within a frame, so strictly rising times prove that no frame ran two
    // ticks, even while catching up.
    for (std::size_t i = 1; i < probe->tickTimes.size(); ++i)
        EXPECT_GT(probe->tickTimes[i], probe->tickTimes[i - 1]);
}

TEST_F(SchedulerTest, DelayedCallRunsOnceAndCancelStopsRepeating) {
    probe->Invoke("Tick", 0.05f);
    probe->InvokeRepeating("Note", 0.0f, 0.1f);
    frames(2);
    EXPECT_EQ(probe->ticks, 0);
    frames(1);  // 3/60 s = the delay
    EXPECT_EQ(probe->ticks, 1);
    EXPECT_TRUE(probe->IsInvoking("Note"));
    probe->CancelInvoke("Note");
    EXPECT_FALSE(probe->IsInvoking("Note"));
    frames(30);
    EXPECT_EQ(probe->ticks, 1);
}

TEST_F(SchedulerTest, DeactivationStopsRoutinesAndUpdates) {
    probe->StartCoroutine("Stepper");
    frames(1);
    const int updates = probe->updates;
    probe->object().SetActive(false);
    journal.clear();
    frames(5);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(probe->updates, updates);
    probe->object().SetActive(true);
    frames(2);
    EXPECT_TRUE(journal.empty()) << "a stopped routine stays stopped";
    // Updates come back with the activation, unlike the routine, which would need a new start.
    EXPECT_EQ(probe->updates, updates + 2);
}

TEST_F(SchedulerTest, DeactivatingAnAncestorStopsRoutinesBelowIt) {
    SceneObject& parent = scene.CreateObject("parent");
    probe->object().SetParent(&parent);
    probe->StartCoroutine("Stepper");
    parent.SetActive(false);
    journal.clear();
    frames(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SchedulerTest, FaultInOneCallIsLoggedAndTheNextStillRuns) {
    probe->Invoke("Fail", 0.0f);
    // Due in the same frame as the failing call and set after it, so it runs only if the fault is
    // caught per call.
    probe->Invoke("Tick", 0.0f);
    frames(1);
    EXPECT_EQ(probe->ticks, 1);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("Probe"), std::string::npos);
    EXPECT_NE(logLines[0].find("Fail"), std::string::npos);
}

TEST_F(SchedulerTest, FaultInsideRoutineEndsOnlyThatRoutine) {
    probe->StartCoroutine("Faulty");
    probe->StartCoroutine("Stepper");
    journal.clear();
    frames(2);
    // The first step was written before the clear. The two frames then add one step each, although
    // the other routine throws in the first of them.
    EXPECT_EQ(journal.size(), 2u);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("Faulty"), std::string::npos);
    EXPECT_EQ(scene.scheduler().runningRoutines(*probe, "Faulty"), 0u);
}

TEST_F(SchedulerTest, UnknownNamesAreFaults) {
    EXPECT_THROW(probe->StartCoroutine("Nope"), Fault);
    EXPECT_THROW(probe->call("Nope"), Fault);
    // The operation exists here, but its argument cannot be turned into the float it takes.
    EXPECT_THROW(probe->call("Waiter", std::string("not a number")), Fault);
}

TEST_F(SchedulerTest, DestroyedOwnerGetsNoFurtherCalls) {
    probe->InvokeRepeating("Tick", 0.0f, 0.02f);
    probe->StartCoroutine("Stepper");
    frames(1);
    scene.Destroy(probe->object());
    frames(1);  // swept at the end of this frame
    journal.clear();
    frames(3);
    EXPECT_TRUE(journal.empty());
}

struct FixedStepCase {
    float delta;
    // Its length also sets how many frames the test runs.
    std::vector<int> expected;
};

class FixedStepTest : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedStepTest, StepsPerFrameFollowTheAccumulator) {
    Services services;
    Scene scene(services);
    auto& probe = scene.CreateObject("p").AddComponent<Probe>();
    scene.begin();
    for (std::size_t i = 0; i < GetParam().expected.size(); ++i) scene.frame(GetParam().delta);
    EXPECT_EQ(probe.stepsPerFrame, GetParam().expected);
}

// Time left over from one frame counts in the next, with a step of 0.02 s. At 0.05 s the first
// frame runs 2 steps and keeps 0.01, so the second has 0.06 and runs 3. With the cap, 0.333 gives
// 16 steps and keeps 0.013, then 0.346 gives 17.
INSTANTIATE_TEST_SUITE_P(Deltas, FixedStepTest,
                         ::testing::Values(FixedStepCase{0.01f, {0, 1, 0, 1}},
                                           FixedStepCase{1.0f / 60.0f, {0, 1, 1, 1, 1, 1, 0}},
                                           FixedStepCase{0.05f, {2, 3, 2, 3}},
                                           FixedStepCase{1.0f, {16, 17, 16}}));  // capped at 0.333 s

}  // namespace
