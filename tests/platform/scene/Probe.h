/*
 * Supplies a component that turns engine callbacks into data tests can compare: journal entries,
 * counters, times and fixed steps per frame. Hooks are called by the scene, while the operations
 * and routines are reached by name through the table. The journal belongs to the test and must
 * outlive the calls that write to it.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace enginetest {

// A component that records what the engine did to it, for the scheduling and scene tests.
struct Probe : engine::ComponentOf<Probe> {
    static constexpr const char* TypeName = "Probe";

    std::vector<std::string>* journal = nullptr;  // shared, in call order
    std::string label = "probe";
    int ticks = 0;
    int updates = 0;
    int fixedSteps = 0;
    std::vector<double> tickTimes;
    std::vector<int> stepsPerFrame;
    int stepsThisFrame = 0;

    void note(const std::string& what) {
        // Without a journal the entry is dropped, so tests interested only in the counters can
        // leave it unset.
        if (journal) journal->push_back(label + "." + what);
    }
    void OnCreate() override { note("create"); }
    void Start() override { note("start"); }
    void Update() override {
        ++updates;
        // Closes the count gathered by FixedUpdate, which works because a frame's fixed steps run
        // before its Update.
        stepsPerFrame.push_back(stepsThisFrame);
        stepsThisFrame = 0;
    }
    void FixedUpdate() override {
        ++fixedSteps;
        ++stepsThisFrame;
    }
    void Tick() {
        ++ticks;
        tickTimes.push_back(scene().time());
    }
    void Fail() { throw engine::Fault("deliberate"); }
    void Note(std::string text) { note(text); }

    engine::Routine Waiter(float seconds) {
        note("before");
        // The text before this wait is written during the start call itself. The text after it
        // carries the number of the frame that resumed the routine.
        co_await engine::WaitForSeconds{seconds};
        note("after@" + std::to_string(scene().frameCount()));
    }
    engine::Routine Stepper() {
        // Has no end of its own, so it tests what stops a routine from outside.
        for (;;) {
            note("step@" + std::to_string(scene().frameCount()));
            co_await engine::NextFrame{};
        }
    }
    engine::Routine Faulty() {
        co_await engine::NextFrame{};
        throw engine::Fault("routine fault");
    }

    const engine::OperationTable& operations() const override {
        // Built once on first use and shared by all probes; the returned reference stays valid.
        static const engine::OperationTable table = engine::OperationsOf<Probe>()
                                                        .op("Tick", &Probe::Tick)
                                                        .op("Fail", &Probe::Fail)
                                                        .op("Note", &Probe::Note)
                                                        .routine("Waiter", &Probe::Waiter)
                                                        .routine("Stepper", &Probe::Stepper)
                                                        .routine("Faulty", &Probe::Faulty);
        return table;
    }
};

}  // namespace enginetest
