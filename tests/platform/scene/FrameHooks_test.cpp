#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/system/Log.h"

namespace {
using namespace engine;

std::vector<std::string>* journal = nullptr;

// Writes "<label>.update" / "<label>.fixed" in the order the engine calls it.
struct Walker : ComponentOf<Walker> {
    static constexpr const char* TypeName = "Walker";
    std::string label;
    bool faulty = false;
    void Update() override {
        journal->push_back(label + ".update");
        if (faulty) throw Fault("stumbled");
    }
    void FixedUpdate() override { journal->push_back(label + ".fixed"); }
};

// A walker of another kind, made without a ComponentOf of its own: its own hooks must still run.
struct Runner : Walker {
    void Update() override { journal->push_back(label + ".run"); }
};

struct Sleeper : ComponentOf<Sleeper> {
    static constexpr const char* TypeName = "Sleeper";
    std::string label;
    void Update() override { journal->push_back(label + ".doze"); }
};

// Makes walkers from its update, enough to make the scene's lists move while they are being run.
struct Spawner : ComponentOf<Spawner> {
    static constexpr const char* TypeName = "Spawner";
    std::string label;
    void Update() override {
        journal->push_back(label + ".spawn");
        // Enough to make the scene's lists move while they are being run.
        for (int i = 0; i < 40; ++i) scene().CreateObject("w").AddComponent<Walker>().label = "w";
    }
};

class FrameHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal = &calls;
        previousSink_ = Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        Log::setSink(previousSink_);
        journal = nullptr;
    }
    template <class T>
    T& add(const std::string& label) {
        auto& component = scene.CreateObject(label).AddComponent<T>();
        component.label = label;
        return component;
    }

    Services services;
    Scene scene{services};
    std::vector<std::string> calls;
    std::vector<std::string> logLines;
    Log::Sink previousSink_;
};

// Stretches of one class are run together, so the order must still be the order of creation across
// classes, and a component that does not run must not stop the rest of its stretch.
TEST_F(FrameHooksTest, UpdatesKeepCreationOrderAcrossClassesAndSkipWhatDoesNotRun) {
    add<Walker>("a");
    add<Walker>("b").enabled = false;
    add<Runner>("c");
    add<Walker>("d").faulty = true;
    add<Walker>("e");
    add<Sleeper>("f");
    add<Walker>("g").object().SetActive(false);
    add<Walker>("h");
    scene.begin();
    calls.clear();
    scene.frame(0.01f);  // no fixed step yet
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.update", "c.run", "d.update", "e.update", "f.doze", "h.update"}));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "fault in Walker on 'd' Update: stumbled");

    calls.clear();
    scene.frame(0.01f);  // one fixed step, before the updates
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 5),
              (std::vector<std::string>{"a.fixed", "c.fixed", "d.fixed", "e.fixed", "h.fixed"}));
}

TEST_F(FrameHooksTest, ComponentsAddedDuringAnUpdateWaitForTheirStart) {
    add<Spawner>("s");
    add<Walker>("a");
    scene.begin();
    calls.clear();
    scene.frame(0.01f);
    EXPECT_EQ(calls, (std::vector<std::string>{"s.spawn", "a.update"}));
    calls.clear();
    scene.frame(0.01f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "w.update"), 40);
}

}  // namespace
