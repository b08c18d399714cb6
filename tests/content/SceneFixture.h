#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Automation.h"
#include "platform/headless/NullAudioBackend.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/services/AdsSetting.h"
#include "platform/services/LocalAdvertisingClient.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/system/EventLog.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"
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

    // Frames of 1/60 s with the finger held at a point, lifted, or as it is.
    void hold(glm::vec2 at, int frameCount = 1);
    void lift(int frameCount = 1);
    void wait(double seconds);
    // The finger held on a named automation target each frame while it has a point, for that long.
    void follow(const std::string& target, double seconds);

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

    engine::EventLog events;
    engine::Input input;
    engine::Clock clock;
    engine::Application application{&events};
    engine::NullAudioBackend audio;
    engine::Resources resources;
    engine::Automation automation;
    engine::LocalAdvertisingClient advertising;
    engine::Services services;
    std::unique_ptr<engine::Scene> scene;
    std::vector<std::string> logLines;

private:
    static void resetStatics();

    engine::Log::Sink previousSink_;
    bool held_ = false;
    glm::vec2 at_{0.0f};
};

}  // namespace contenttest
