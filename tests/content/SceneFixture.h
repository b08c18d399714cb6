#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"
#include "platform/system/Log.h"
#include "support/FreshStatics.h"
#include "support/TouchDriver.h"
#include "vocabulary/ThemeEnum.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace holdfast {
struct Block;
struct Generation;
struct Menu;
struct MotorGame;
}  // namespace holdfast

namespace contenttest {

// The real game scene, built from the shipped content on headless services: assets from the build's
// asset folder, no data folder (the profile stays in memory, so a test sets it up before begin()),
// the finger driven by the test. Every process-wide static is back at its start value around each
// test, and the random generators are seeded.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    SceneFixture();
    ~SceneFixture() override;
    void SetUp() override;

    // The game scene, not begun; the profile may still be changed.
    void build();
    // Scene start and its first frames: the world on show is selected and its loading bar is full.
    void begin();
    // A returning player who owns every world and has seen the tutorial, on that world.
    static void returningPlayerOn(holdfast::ThemeEnum world);

    // Frames of 1/60 s with the finger held at a point, lifted, or as it is; the finger on a moving
    // target (see TouchDriver).
    void hold(glm::vec2 at, int frameCount = 1) { finger.hold(at, frameCount); }
    void lift(int frameCount = 1) { finger.lift(frameCount); }
    void wait(double seconds) { finger.wait(seconds); }
    void follow(const std::string& target, double seconds) { finger.follow(target, seconds); }

    // Where an automation target is on screen now.
    std::optional<glm::vec2> target(const std::string& name) const;
    // The screen point of a world position, and the object the finger's ray meets there.
    glm::vec2 screenPointOf(glm::vec3 world) const;
    engine::SceneObject* objectUnder(glm::vec2 point) const;

    static holdfast::Menu& menu();
    static holdfast::MotorGame& game();
    static holdfast::Generation& area(holdfast::ThemeEnum world);
    static holdfast::Generation& shownArea();
    holdfast::Block& currentBlock() const;
    std::vector<std::string> sounds() const;

private:
    gametest::FreshStatics statics_;  // first: the statics are reset once the scene is gone

protected:
    // The local advertising client; no store or game services (a test brings its own).
    engine::HeadlessHost host;
    engine::EventLog& events = host.events();
    engine::Input& input = host.input();
    engine::Clock& clock = host.clock();
    engine::Application& application = host.application();
    engine::NullAudioBackend& audio = host.audio();
    engine::Resources& resources = host.resources();
    engine::Automation& automation = host.automation();
    engine::LocalAdvertisingClient& advertising = *host.advertising();
    engine::Services& services = host.services();
    engine::Scene* const scene = &host.scene();
    gametest::TouchDriver finger{host, FrameSeconds};
    std::vector<std::string> logLines;

private:
    engine::Log::Sink previousSink_;
};

}  // namespace contenttest
