#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/system/EventLog.h"

namespace engine {

void AudioBackend::setReportsPlays(Voice voice, bool reports) {
    if (reports) {
        quietVoices_.erase(voice);
    } else {
        quietVoices_.insert(voice);
    }
}

void AudioBackend::reportPlayed(Voice voice, const AudioClip& clip) const {
    if (events_ && !quietVoices_.contains(voice)) events_->emit("sound", {{"name", clip.name()}});
}

}  // namespace engine
