/*
 * Simulates playback with plain numbers instead of sound. Calls from the game change the state of
 * a voice in the map, and update then moves each unpaused voice and its one-shots on by game time
 * times pitch. Nothing ends or wraps between updates, so a clip that runs out still counts as
 * playing until the next one.
 */
#include "platform/headless/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace engine {

AudioBackend::Voice NullAudioBackend::createVoice() {
    // Ids count up and are not handed out again, so an id kept after destroyVoice finds nothing
    // instead of another voice.
    const Voice voice = next_++;
    voices_.emplace(voice, VoiceState{});
    return voice;
}

void NullAudioBackend::destroyVoice(Voice voice) {
    voices_.erase(voice);
}

const NullAudioBackend::VoiceState* NullAudioBackend::find(Voice voice) const {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

NullAudioBackend::VoiceState* NullAudioBackend::findMutable(Voice voice) {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::play(Voice voice, std::shared_ptr<const AudioClip> clip, double from) {
    VoiceState* state = findMutable(voice);
    if (!state || !clip) return;
    state->clip = std::move(clip);
    // The paused flag is left as it was: a clip started on a paused voice counts as playing but
    // stays at its start until resume.
    state->playing = true;
    // A start past the end lands on the clip's length, and the next update that moves the voice
    // forward ends or wraps it.
    state->position = std::clamp(from, 0.0, static_cast<double>(state->clip->length()));
    reportPlayed(voice, *state->clip);
}

void NullAudioBackend::stop(Voice voice) {
    // Only the main clip stops; one-shots run on until they end or stopOneShots clears them.
    if (VoiceState* state = findMutable(voice)) {
        state->playing = false;
        state->position = 0.0;
    }
}

void NullAudioBackend::stopOneShots(Voice voice) {
    if (VoiceState* state = findMutable(voice)) state->oneShots.clear();
}

void NullAudioBackend::seek(Voice voice, double seconds) {
    VoiceState* state = findMutable(voice);
    if (!state || !state->clip) return;
    state->position = std::clamp(seconds, 0.0, static_cast<double>(state->clip->length()));
}

void NullAudioBackend::setGain(Voice voice, float gain) {
    if (VoiceState* state = findMutable(voice)) state->gain = gain;
}

void NullAudioBackend::setPan(Voice voice, float pan) {
    if (VoiceState* state = findMutable(voice)) state->pan = clampedPan(pan);
}

void NullAudioBackend::setPitch(Voice voice, float pitch) {
    if (VoiceState* state = findMutable(voice)) state->pitch = pitch;
}

void NullAudioBackend::setLoop(Voice voice, bool loop) {
    if (VoiceState* state = findMutable(voice)) state->loop = loop;
}

void NullAudioBackend::pause(Voice voice) {
    if (VoiceState* state = findMutable(voice)) state->paused = true;
}

void NullAudioBackend::resume(Voice voice) {
    if (VoiceState* state = findMutable(voice)) state->paused = false;
}

void NullAudioBackend::playOneShot(Voice voice, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    VoiceState* state = findMutable(voice);
    if (!state || !clip) return;
    // Reported first, because the push below moves clip away and leaves it null.
    reportPlayed(voice, *clip);
    state->oneShots.push_back(OneShot{std::move(clip), volumeScale, 0.0});
}

double NullAudioBackend::position(Voice voice) const {
    const VoiceState* state = find(voice);
    return state && state->playing ? state->position : 0.0;
}

bool NullAudioBackend::isPlaying(Voice voice) const {
    const VoiceState* state = find(voice);
    // A paused voice still counts as playing.
    return state && state->playing;
}

std::size_t NullAudioBackend::oneShotCount(Voice voice) const {
    const VoiceState* state = find(voice);
    return state ? state->oneShots.size() : 0;
}

void NullAudioBackend::update(double gameDelta) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(gameDelta > 0.0)) return;
    for (auto& [id, state] : voices_)
        if (!state.paused) advance(state, gameDelta * state.pitch);
}

void NullAudioBackend::advance(VoiceState& voice, double seconds) {
    if (voice.playing) {
        // The clip is never null here, as playing is set only in play, after the clip is stored.
        const double length = voice.clip->length();
        voice.position += seconds;
        if (voice.position >= length) {
            // The remainder keeps the overshoot: in a 2 second clip, 1.9 plus 0.3 gives 2.2 and
            // wraps to 0.2, and a step over several rounds works too. An empty clip ends even when
            // looping, since fmod by zero gives NaN.
            if (voice.loop && length > 0.0) {
                voice.position = std::fmod(voice.position, length);
            } else {
                voice.playing = false;
                voice.position = 0.0;
            }
        }
    }
    // One-shots do not depend on playing, so they advance after the main clip has stopped, but
    // they share the voice's pause and pitch.
    for (OneShot& shot : voice.oneShots) shot.position += seconds;
    std::erase_if(voice.oneShots, [](const OneShot& shot) {
        return shot.position >= static_cast<double>(shot.clip->length());
    });
}

}  // namespace engine
