#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/DateTime.h"
#include "platform/headless/LocalServices.h"
#include "platform/headless/NullAudioBackend.h"
#include "platform/headless/ScriptedPointer.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"

namespace engine {

// A scene on the headless backend with every service it may ask for: the event log, the scripted
// pointer sampled into the input at the start of each frame, null audio on game time, the assets,
// the application hooks, automation, a device clock (one that starts at a set instant and advances
// with game time, or the system's), and the local advertising, store and game-service clients. The runner,
// the tests and the benchmarks all stand on it, so the game meets the same outside world in each.
class HeadlessHost {
public:
    static constexpr float FrameDelta = 1.0f / 60.0f;

    struct Setup {
        std::filesystem::path assets;
        // The device clock's first instant, from which it follows game time; none: it follows the
        // system's local time, as on a device.
        std::optional<holdfast::DateTime> start;
        // Services the host may leave out, for a game that must run without them.
        bool advertising = true;
        bool store = true;
        bool gameServices = true;
    };

    explicit HeadlessHost(const Setup& setup);
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;
    ~HeadlessHost();

    // Makes the folder if needed and takes it for this process, then uses it; why not, when it
    // cannot be made or another process holds it.
    std::optional<std::string> claimDataFolder(const std::filesystem::path& folder);
    // The game's files live in the folder: its preferences (returned) and the game services' store.
    Preferences& useDataFolder(const std::filesystem::path& folder);
    // The automation targets every scene has: "nothing" and every UI object by name.
    void addEngineTargets() { addEngineTargets(local_.automation(), scene_); }
    // The same for a scene on another backend.
    static void addEngineTargets(Automation& automation, Scene& scene);

    // One frame: the scene, then the audio by the game time it took, then the clients' answers.
    void frame(float delta = FrameDelta);

    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }
    Services& services() { return services_; }
    EventLog& events() { return local_.events(); }
    const EventLog& events() const { return local_.events(); }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    ScriptedPointer& pointer() { return pointer_; }
    NullAudioBackend& audio() { return audio_; }
    const NullAudioBackend& audio() const { return audio_; }
    Resources& resources() { return local_.resources(); }
    Application& application() { return application_; }
    Automation& automation() { return local_.automation(); }
    const Automation& automation() const { return local_.automation(); }
    Clock& clock() { return clock_; }
    // Null when left out.
    LocalAdvertisingClient* advertising() { return local_.advertising(); }
    LocalStoreClient* store() { return local_.store(); }
    Preferences* preferences() { return local_.preferences(); }
    GameServicesClient* gameServices() { return local_.gameServices(); }

private:
    Services services_;
    LocalServices local_;  // before the devices: the event log and the data folder outlive them
    Input input_;
    ScriptedPointer pointer_;
    NullAudioBackend audio_;
    Application application_;
    Clock clock_;
    Scene scene_;  // last: it goes first, while every service it uses still exists
};

}  // namespace engine
