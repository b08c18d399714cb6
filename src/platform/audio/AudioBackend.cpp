/*
 * Holds the bookkeeping shared by backends: pan limits and which voices log their plays.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/system/EventLog.h"

namespace engine {

void AudioBackend::setReportsPlays(Voice voice, bool reports) {
    if (reports) {
        quietVoices_.erase(voice);
    } else {
        // Only silenced voices are stored, so a voice reports until told otherwise.
        quietVoices_.insert(voice);
    }
}

float AudioBackend::clampedPan(float pan) {
    // std::clamp would pass NaN through, hence the separate test.
    return std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
}

void AudioBackend::reportPlayed(Voice voice, const AudioClip& clip) const {
    if (events_ && !quietVoices_.contains(voice)) events_->emit("sound", {{"name", clip.name()}});
}

}  // namespace engine
