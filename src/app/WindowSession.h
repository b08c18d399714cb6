#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"
#include "app/LogRouting.h"
#include "app/ScriptRunner.h"
#include "platform/headless/LocalServices.h"
#include "platform/headless/ScriptedPointer.h"
#include "platform/system/Clock.h"

namespace engine {
class AudioBackend;
class Input;
class Scene;
struct Services;
}  // namespace engine

namespace holdfast {

class Autoplay;
class AutoplayReport;
struct Script;

// What the game owns in a window beside what the window backend supplies (clock, input, screen,
// audio device): the event log, the assets, the preferences, the local advertising client and, in an
// automation run, the script with its pointer and a device clock that follows game time.
class WindowSession {
public:
    // The script, when given, must outlive the session; it drives the pointer from the first frame.
    WindowSession(const LaunchOptions& options, const Script* script = nullptr);
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;
    ~WindowSession();

    // Makes the data folder (the one asked for, or the per-user one the system gives), takes it for
    // this process and opens the event log if asked for; why not, when it cannot.
    std::optional<std::string> open();
    // The folder open() took: the game's files live there.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // Decodes every clip once and hands them to the mixer before the scene asks for any.
    void preload(engine::AudioBackend& audio);
    // Fills in the services the window backend left to the game and builds the game scene.
    void build(engine::Scene& scene, engine::Services& services);
    // Once a frame, before the scene's frame; false once the script is over or a line failed.
    bool beforeFrame();
    // Input stage of an automation run: the scripted pointer instead of mouse and fingers.
    void samplePointer(engine::Input& input);
    // The game goes to the background, or the window is leaving: every save handed over is put on
    // storage before the system may end the process.
    void suspend();
    // The process is about to end without taking the scene down: the game-services store is closed
    // (what it journalled goes into its database) and the preferences are written if they changed.
    // Nothing of the scene may run after it.
    void closeForExit();

    // The pointer is automation's (a script, or the bot with --autoplay), not the mouse's.
    bool scripted() const { return script_ != nullptr || options_.autoplay; }
    // What the bot did, with --autoplay once it has begun.
    const AutoplayReport* autoplayReport() const;
    // Closes the event log; why it is not whole, if it is not (a full disk).
    std::optional<std::string> closeEventLog() { return local_.events().close(); }
    // "file:line: reason" of the script line that failed.
    std::optional<std::string> scriptFailure() const;

private:
    void useGameTimeClock(engine::Scene& scene, engine::Services& services);

    const LaunchOptions& options_;
    const Script* script_;
    std::filesystem::path dataFolder_;
    engine::Scene* scene_ = nullptr;
    // The event log, assets, automation, clients and the data folder's files, as headless.
    engine::LocalServices local_;
    std::optional<LogRouting> logRouting_;
    engine::ScriptedPointer pointer_;
    std::optional<engine::Clock> gameTimeClock_;  // automation and --now: the clock starts where asked
    std::optional<ScriptRunner> runner_;
    std::unique_ptr<Autoplay> bot_;  // made on the first frame, once the profile is loaded
};

}  // namespace holdfast
