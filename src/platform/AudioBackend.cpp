/*
 * Emits a "sound" event with the clip's name when a log is attached.
 */
#include "platform/AudioBackend.h"

#include "platform/AudioClip.h"
#include "platform/EventLog.h"

namespace engine {

void AudioBackend::reportPlayed(const AudioClip& clip) const {
    if (events_) events_->emit("sound", {{"name", clip.name()}});
}

}  // namespace engine
