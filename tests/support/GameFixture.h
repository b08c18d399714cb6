#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/Duration.h"
#include "platform/automation/Automation.h"
#include "platform/headless/NullAudioBackend.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/system/EventLog.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"
#include "vocabulary/ThemeEnum.h"

namespace engine {
class Camera;
}

namespace holdfast {
struct BackgroundGenerator;
struct Block;
struct Generation;
struct Menu;
struct MotorGame;
struct Params;

// Durations read as seconds in test failures.
inline void PrintTo(Duration duration, std::ostream* out) {
    *out << duration.totalSeconds() << " s";
}
}  // namespace holdfast

namespace gametest {

// A small game scene on headless services, built in the game's order: a camera looking down -Z at
// the playfield (z = 0), the background chain, one area per world, the run controller, the menu
// with the in-game display and the finger hints, the run controller's four extraction pop-ups, and
// the audio and game-service components. Every process-wide static is back at its program-start
// value around each test. Derived fixtures add their objects in SetUp after calling
// GameFixture::SetUp() (their worlds in buildWorlds()), then call start().
class GameFixture : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    GameFixture();
    ~GameFixture() override;
    void SetUp() override;

    // Adds the areas the menu shows to `worlds`, one per world in world order. Runs in SetUp before
    // the run controller and the menu exist, as the game builds them.
    virtual void buildWorlds();
    // A world's area as far as the menu needs it to show the world and to pay out a run: a start
    // block no finger can touch, carriers and a parking place. Its own hooks are off, so only the
    // tests start runs.
    holdfast::Generation& addQuietArea(holdfast::ThemeEnum world);

    // Scene start: creation and start hooks of everything built so far, then frames until the
    // world shown at start has loaded and takes touches. Fails the test if the start logged a fault.
    void start();

    // Playfield pieces. A block sits under its instance root, tagged "Block", with the block's
    // state machine; the hazard is a collider tagged "Weapon".
    holdfast::Block& addBlock(const std::string& name, glm::vec3 at, int ressource = 10);
    engine::SceneObject& addHazard(const std::string& name, glm::vec3 at);

    // The screen pixel under a point of the playfield, and one that meets nothing.
    glm::vec2 screenPointOf(glm::vec3 world) const;
    glm::vec2 screenPointOf(const holdfast::Block& block) const;
    static glm::vec2 emptyPoint() { return {20.0f, 20.0f}; }

    // Frames of 1/60 s with the finger held at a point, or lifted.
    void hold(glm::vec2 at, int frameCount = 1);
    void lift(int frameCount = 1);
    // Frames that take no game time, with the finger held at a point: no fixed step runs between them.
    void holdWithoutSteps(glm::vec2 at, int frameCount);
    // Frames with the finger as it is, for about that many seconds of game time.
    void wait(double seconds);

    // Names of the effects played, in order; the other outside effects of a type.
    std::vector<std::string> sounds() const;
    std::vector<std::string> musicStates() const;
    std::vector<nlohmann::json> eventsOf(const std::string& type) const { return events.entriesOfType(type); }

    engine::Input input;
    engine::EventLog events;
    engine::Clock clock;
    engine::Application application{&events};
    engine::NullAudioBackend audio;
    engine::Resources resources{"in-memory-clips"};  // silent stand-ins for every clip the game plays
    engine::Automation automation;
    engine::Services services;
    std::unique_ptr<engine::Scene> scene;

    holdfast::BackgroundGenerator* chain = nullptr;  // the run controller's background chain
    engine::SceneObject* backupBackgrounds = nullptr;
    holdfast::Params* bootObject = nullptr;  // holds every world's (empty) tile list and one finger
    std::vector<holdfast::Generation*> worlds;
    holdfast::MotorGame* game = nullptr;
    holdfast::Menu* menu = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<engine::SceneObject*> popups;  // the run controller's resourceHolder
    std::vector<std::string> logLines;
    std::function<void(std::string_view)> onLog;  // called for each debug line as it is written

private:
    void buildCamera();
    void buildBackgroundChain();
    void buildRunController();
    void buildMenu();
    void buildPopups();
    void resetStatics();
    // "text N" for each id the main screen's caption and the run's event line read, so that a label
    // shows which text it took.
    static void fillTextStandIns();

    engine::Log::Sink previousSink_;
    bool pointerHeld_ = false;
    glm::vec2 pointerAt_{0.0f};
};

}  // namespace gametest
