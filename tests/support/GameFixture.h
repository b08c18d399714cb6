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
#include "platform/headless/HeadlessHost.h"
#include "platform/system/Log.h"
#include "support/FreshStatics.h"
#include "support/TouchDriver.h"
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
    // On a host of that make (the menu's tests add the local advertising client).
    explicit GameFixture(const engine::HeadlessHost::Setup& setup);
    // The fixture's device: in-memory clips, a clock at a set time, no advertising, store or game
    // services.
    static engine::HeadlessHost::Setup quietDevice();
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

    // Frames of 1/60 s with the finger held at a point, lifted, or as it is (see TouchDriver).
    void hold(glm::vec2 at, int frameCount = 1) { finger.hold(at, frameCount); }
    void lift(int frameCount = 1) { finger.lift(frameCount); }
    void holdWithoutSteps(glm::vec2 at, int frameCount) { finger.holdWithoutSteps(at, frameCount); }
    void wait(double seconds) { finger.wait(seconds); }

    // Names of the effects played, in order; the other outside effects of a type.
    std::vector<std::string> sounds() const;
    std::vector<std::string> musicStates() const;
    std::vector<nlohmann::json> eventsOf(const std::string& type) const { return events.entriesOfType(type); }

private:
    FreshStatics statics_;  // first: the statics are reset once the scene is gone

protected:
    engine::HeadlessHost host;
    engine::Input& input = host.input();
    engine::EventLog& events = host.events();
    engine::Clock& clock = host.clock();
    engine::Application& application = host.application();
    engine::NullAudioBackend& audio = host.audio();
    engine::Resources& resources = host.resources();  // silent stand-ins for every clip the game plays
    engine::Automation& automation = host.automation();
    engine::Services& services = host.services();
    engine::Scene* const scene = &host.scene();
    TouchDriver finger{host, FrameSeconds};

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
    // "text N" for each id the main screen's caption and the run's event line read, so that a label
    // shows which text it took.
    static void fillTextStandIns();

    engine::Log::Sink previousSink_;
};

}  // namespace gametest
