/*
 * Sets up a headless host from the launch options and drives it frame by frame. The constructor
 * applies the settings that cannot fail, boot() does what can and then begins the scene, and only
 * after that do runFrames() or run() make sense. Both loops check for a termination signal before
 * each frame.
 */
#include "app/HeadlessRunner.h"

#include <exception>

#include "app/ScriptRunner.h"
#include "app/TerminationSignal.h"
#include "automation/Script.h"
#include "content/GameHost.h"
#include "platform/system/Random.h"

namespace holdfast {

namespace {

constexpr const char* DefaultLanguage = "en";

engine::HeadlessHost::Setup setupFor(const LaunchOptions& options) {
    engine::HeadlessHost::Setup setup;
    setup.assets = options.assets;
    setup.start = options.now.value_or(HeadlessRunner::defaultStart());
    return setup;
}

}  // namespace

DateTime HeadlessRunner::defaultStart() {
    return DateTime::fromCivil(2026, 1, 1, 12, 0, 0, DateTime::Kind::Local);
}

// The host is set up from options_, not the parameter, which has been moved from by then; options_
// must therefore stay declared before host_.
HeadlessRunner::HeadlessRunner(LaunchOptions options, SceneBuilder build)
    : options_(std::move(options)), build_(std::move(build)), host_(setupFor(options_)) {
    host_.events().setKeeping(false);
    host_.resources().keepClipSamplesOnDisk();  // nothing is heard: lengths are all the clips need
    host_.application().setSystemLanguage(options_.systemLanguage.value_or(DefaultLanguage));
    host_.automation().ads.set(options_.ads);
    host_.automation().store.set(options_.store);
    if (options_.screenSize) host_.input().setScreenSize(glm::vec2(*options_.screenSize));
    GameHost::introduce(host_.services());
}

HeadlessRunner::~HeadlessRunner() {
    // Leaving waits for the saves in flight, while the event log and preferences they report to live.
    GameHost::stopSaving();
}

std::optional<std::string> HeadlessRunner::boot() {
    // Without an event log, debug lines stay where they were (stderr in the executable).
    if (options_.events) {
        if (!host_.events().open(options_.events->string()))
            return "cannot write the event log '" + options_.events->string() + "'";
        // As logRouting_ is declared after host_, it is destroyed first, and the log sink is put
        // back while the event log still exists.
        logRouting_.emplace(host_.events());
    }
    if (options_.dataDir)
        if (auto error = host_.claimDataFolder(*options_.dataDir)) return error;
    // Seeding comes before the scene is built, so random numbers drawn during the build follow the
    // seed too.
    if (options_.seed) engine::Random::setProcessSeed(*options_.seed);

    host_.addEngineTargets();
    GameHost::saveInBackground();
    try {
        if (build_) build_(host_.scene());
    } catch (const std::exception& fault) {
        return std::string("the game scene could not be built: ") + fault.what();
    }
    host_.scene().begin();
    return std::nullopt;
}

void HeadlessRunner::runFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !TerminationSignal::requested(); ++i) frame();
}

// A termination signal ends the script early without a failure, so an empty result does not prove
// that every line ran.
std::optional<std::string> HeadlessRunner::run(const Script& script) {
    ScriptRunner runner(script, host_.scene(), host_.pointer());
    while (!TerminationSignal::requested() && runner.nextFrame()) frame();
    return runner.failure();
}

}  // namespace holdfast
