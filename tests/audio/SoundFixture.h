#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/GameClips.h"
#include "audio/Sound.h"
#include "persistence/Params.h"
#include "platform/audio/AudioSource.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/system/Log.h"
#include "support/FreshStatics.h"

namespace audiotest {

// The audio service alone on the null backend, stepped as the headless loop steps it, with silent
// stand-ins for every clip. Tests add clips before boot(); the boot object is a bare Params that
// the test points Params::Instance at when it wants one.
class SoundFixture : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = 0.02f;

    SoundFixture() : host(quietDevice()) { addSilentGameClips(resources); }
    ~SoundFixture() override { engine::Log::setSink(previousSink_); }
    void SetUp() override {
        previousSink_ = engine::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }

    // Creates the audio service and begins the scene.
    void boot() {
        scene.CreateObject("Audio").AddComponent<holdfast::Sound>();
        scene.begin();
    }
    // Frames of FrameSeconds for about that long, the backend following each one.
    void run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-6; t += FrameSeconds) host.frame(FrameSeconds);
    }

    const engine::NullAudioBackend::VoiceState& voiceOf(const engine::AudioSource* channel) const {
        const auto* state = audio.find(channel->voice());
        if (state == nullptr) throw std::logic_error("the channel has never played");
        return *state;
    }
    std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> names;
        for (const auto& entry : events.entriesOfType("sound")) names.push_back(entry.at("name"));
        return names;
    }
    std::vector<nlohmann::json> musicEvents() const { return events.entriesOfType("music"); }
    nlohmann::json musicSection() const { return automation.snapshot.build().at("music"); }

private:
    gametest::FreshStatics statics_;  // first: the statics are reset once the scene is gone

protected:
    engine::HeadlessHost host;
    engine::EventLog& events = host.events();
    engine::NullAudioBackend& audio = host.audio();
    engine::Resources& resources = host.resources();
    engine::Automation& automation = host.automation();
    engine::Services& services = host.services();
    engine::Scene& scene = host.scene();
    holdfast::Params bootObject;  // stands for the boot object; its boot steps do not run
    std::vector<std::string> logLines;

private:
    // Nothing but the sound: no advertising, store or game services.
    static engine::HeadlessHost::Setup quietDevice() {
        engine::HeadlessHost::Setup setup;
        setup.assets = "in-memory-clips";
        setup.advertising = false;
        setup.store = false;
        setup.gameServices = false;
        return setup;
    }

    engine::Log::Sink previousSink_;
};

}  // namespace audiotest
