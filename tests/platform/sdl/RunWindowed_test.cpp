/*
 * Runs the whole windowed start-up on the off-screen driver, from opening SDL to the end of the
 * frame loop, and checks which thread does which part. The fixture fills in options for a single
 * hidden frame and diverts the log into a list. Each test passes runWindowed a build callback and
 * a frame hook that note what they saw in local variables, and reads those once runWindowed has
 * returned or thrown.
 */
#include "platform/sdl/RunWindowed.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/PictureRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/system/Application.h"
#include "platform/system/Log.h"

namespace {
using namespace engine;

// Notes the thread its start hook ran on.
struct StartThread : ComponentOf<StartThread> {
    static constexpr const char* TypeName = "StartThread";
    // Must be set before the scene begins, since Start writes through it without a check.
    std::thread::id* startedOn = nullptr;
    void Start() override { *startedOn = std::this_thread::get_id(); }
};

// Each case opens and closes SDL itself, so it cannot share a process with the shared off-screen
// window of the other window tests (CTest runs every case alone).
class RunWindowedTest : public testing::Test {
protected:
    void SetUp() override {
        // TearDown runs even after a skip; no sink has been replaced by then, so previousSink_ is
        // still empty and nothing is put back.
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "another window lives in this process";
        // SDL reads the driver's name when its video starts, so this has to come before
        // runWindowed.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        options_.size = {540, 960};
        options_.hidden = true;
        options_.pace = false;
        options_.frames = 1;
        options_.dataFolder = std::filesystem::temp_directory_path();
        options_.systemLanguage = "en";
        previousSink_ = Log::setSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        if (previousSink_) Log::setSink(std::move(previousSink_));
    }

    // Index of the first line with this beginning. If there is none, the search ends at
    // lines_.end() and the result equals lines_.size(), so compare it with the size before using
    // it for an order.
    std::size_t lineAt(const std::string& start) const {
        const auto found = std::find_if(lines_.begin(), lines_.end(),
                                        [&](const std::string& line) { return line.starts_with(start); });
        return static_cast<std::size_t>(found - lines_.begin());
    }

    WindowOptions options_;
    std::vector<std::string> lines_;
    Log::Sink previousSink_;
};

TEST_F(RunWindowedTest, BuildsAndBeginsTheSceneWhileTheDisplayStartsAndLogsItAfterTheDisplay) {
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id builder;
    std::thread::id starter;
    bool servicesReady = false;
    // On Linux a thread has its own niceness, and a thread id given to PRIO_PROCESS asks for that
    // one thread. A higher number means a lower priority.
    const int callerNiceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    int builderNiceness = callerNiceness;
    const auto build = [&](Scene& scene, Services& services) {
        builder = std::this_thread::get_id();
        builderNiceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        // Each pointer is tested before it is followed, so a service left out makes this false
        // instead of crashing the build.
        servicesReady = services.application && services.application->systemLanguage() == "en" &&
                        services.pictures && services.pictures->contains("coin") && services.input &&
                        services.input->screenSize() == glm::vec2(540, 960);
        scene.CreateObject("Built").AddComponent<StartThread>().startedOn = &starter;
        Log::line("scene: built");
    };
    bool builtBeforeTheFirstFrame = false;
    WindowHooks hooks;
    hooks.beforeFrame = [&](Scene& scene) {
        builtBeforeTheFirstFrame = scene.begun() && scene.Find("Built") != nullptr;
        return true;
    };
    ASSERT_EQ(runWindowed(options_, build, hooks), 0);
    EXPECT_NE(builder, caller) << "built on the thread that starts SDL";
    // Unless the whole test already runs at the lowest priority.
    constexpr int Lowest = 19;
    if (callerNiceness < Lowest) {
        EXPECT_GT(builderNiceness, callerNiceness) << "the build gives way to the display's start";
    }
    // If Start had not run, starter would still be the default id, which belongs to no thread, and
    // would differ from builder.
    EXPECT_EQ(starter, builder) << "begun after the display started";
    EXPECT_TRUE(servicesReady) << "the device's services are filled in before the build";
    EXPECT_TRUE(builtBeforeTheFirstFrame);
    // Both lines reach the log, on its own thread, the display's first as when one step followed the other.
    ASSERT_LT(lineAt("window: "), lines_.size());
    ASSERT_LT(lineAt("scene: built"), lines_.size());
    EXPECT_LT(lineAt("window: "), lineAt("scene: built"));
}

TEST_F(RunWindowedTest, AFaultOfTheBuildReachesTheCallerBeforeAnyFrame) {
    bool framed = false;
    WindowHooks hooks;
    // The assignment's value is also the hook's answer, so a frame that did run would be noted and
    // allowed to go on.
    hooks.beforeFrame = [&](Scene&) { return framed = true; };
    // Thrown on the building thread, so it has to be carried across to the thread that called
    // runWindowed.
    const auto build = [](Scene&, Services&) { throw std::runtime_error("no content"); };
    EXPECT_THROW(runWindowed(options_, build, hooks), std::runtime_error);
    EXPECT_FALSE(framed);
}

}  // namespace
