/*
 * Picks between the OpenAL mixer and the null backend, and returns the choice with any error, so a
 * failed opening still yields a backend to play on. Preparing comes first because opening reads
 * the same options and expects a recording to be configured already. Preloading then works on
 * whichever backend resulted, telling the two apart by a cast.
 */
#include "platform/sdl/AudioBackendFactory.h"

#include "platform/headless/NullAudioBackend.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/openal/OpenAlWaveRecording.h"
#include "platform/system/Log.h"
#include "platform/system/Resources.h"

namespace engine {

namespace {

AudioOutput silent(std::optional<std::string> error = std::nullopt) {
    return {std::make_unique<NullAudioBackend>(), false, std::move(error)};
}

}  // namespace

AudioOutput makeAudioBackend(const AudioOutputOptions& options) {
    if (auto error = prepareAudioOutput(options)) return silent(std::move(error));
    return openAudioOutput(options);
}

std::optional<std::string> prepareAudioOutput(const AudioOutputOptions& options) {
    if (!options.record) return std::nullopt;
    return OpenAlWaveRecording::configure(*options.record);
}

AudioOutput openAudioOutput(const AudioOutputOptions& options) {
    // A recording needs the mixer even when device is false; only with both off is silence the
    // plain answer, without an error.
    if (!options.device && !options.record) return silent();
    // A recording overrides deviceName, which is dropped here.
    auto opened = OpenAlBackend::open(options.record ? std::string() : options.deviceName);
    if (opened) return {std::move(opened.backend), true, std::nullopt};
    if (options.record) return silent("cannot record the game's sound: " + opened.error);
    Log::line("audio: no sound device (" + opened.error + "); the game plays silently");
    return silent();
}

std::size_t preloadClips(AudioBackend& backend, Resources& resources,
                         const std::vector<std::string>& folders) {
    auto* mixer = dynamic_cast<OpenAlBackend*>(&backend);
    std::size_t count = 0;
    for (const std::string& folder : folders) {
        for (const auto& clip : resources.loadAllClips(folder)) {
            // The mixer keeps its own copy; the null backend plays on lengths alone.
            if (!mixer || mixer->preload(clip))
                clip->releaseSamples();
            else
                Log::line("audio: the mixer cannot hold " + folder + "/" + clip->name());
            // Refused clips count too: three clips with one refused give 3.
            ++count;
        }
    }
    return count;
}

}  // namespace engine
