/*
 * Plays voices and one-shots through OpenAL sources. Each voice owns one source, fed either by a
 * whole buffer from the cache or, for long clips with a file, by a stream; one-shots share a fixed
 * pool of slots, each marked with the voice that owns it. Changes of gain, pitch, pan and hold
 * therefore go to the voice's source and to every slot it owns. OpenAL calls act on the current
 * context, so each path makes the device current first, mostly through find. update has to run
 * regularly to refill streams and free finished slots.
 */
#include "platform/openal/OpenAlBackend.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavSampleStream.h"
#include "platform/system/Log.h"

namespace engine {

namespace {

ALint stateOf(ALuint source) {
    // If the query fails this value stays, and the source counts as not sounding.
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Started and neither ended nor stopped; a paused source still counts.
bool sounding(ALuint source) {
    const ALint state = stateOf(source);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void detach(ALuint source) {
    // Stopped first, because OpenAL refuses to change the buffer of a playing or paused source.
    // Buffer 0 also empties a stream's queue.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
}

void hold(ALuint source, bool held) {
    // The state is checked because alSourcePlay would start a finished source again from its
    // beginning; only a paused one may be resumed.
    const ALint state = stateOf(source);
    if (held && state == AL_PLAYING) alSourcePause(source);
    if (!held && state == AL_PAUSED) alSourcePlay(source);
}

// The mixer refuses an offset at or past the end, so the last place is the last sample.
float clampedOffset(const AudioClip& clip, double seconds) {
    // An empty clip has no last sample, and a zero rate would divide by zero.
    if (clip.sampleCount() == 0 || clip.sampleRate() <= 0) return 0.0f;
    // One second at 44100 samples a second gives 44099 / 44100, so a request for 1.0 starts just
    // short of the end. NaN is replaced by 0 below because clamp would let it through.
    const double last = static_cast<double>(clip.sampleCount() - 1) / clip.sampleRate();
    return static_cast<float>(std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, last));
}

// A pan as a place on the unit circle round the listener, in front of it: distance plays no part
// (no distance model), so only the direction moves the sound between the speakers.
void placeAt(ALuint source, float pan) {
    // Pan 0 is straight ahead at (0, 0, -1), pan 1 is (1, 0, 0), and pan 0.6 gives a depth of
    // -0.8. Pan must lie within -1 to 1, or the square root is NaN.
    alSource3f(source, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
}

float audibleGain(float gain) {
    return gain > 0.0f ? gain : 0.0f;  // NaN and below zero are silence
}

}  // namespace

OpenAlBackend::Opened OpenAlBackend::open(const std::string& deviceName, std::size_t oneShotSources) {
    auto opened = OpenAlDevice::open(deviceName);
    if (!opened) return {nullptr, opened.error};
    return {std::make_unique<OpenAlBackend>(std::move(opened.device), oneShotSources), {}};
}

OpenAlBackend::Opened OpenAlBackend::openLoopback(int sampleRate, std::size_t oneShotSources) {
    auto opened = OpenAlDevice::openLoopback(sampleRate);
    if (!opened) return {nullptr, opened.error};
    return {std::make_unique<OpenAlBackend>(std::move(opened.device), oneShotSources), {}};
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<OpenAlDevice> device, std::size_t oneShotSources)
    : device_(std::move(device)) {
    device_->makeCurrent();
    // Nothing is placed in space: distance never changes a sound's loudness.
    alDistanceModel(AL_NONE);
    // When the mixer runs out early, the pool is just the slots made so far. With none at all,
    // one-shots are reported but not heard.
    for (std::size_t i = 0; i < oneShotSources; ++i) {
        OneShotSlot slot;
        if (!makeSource(slot.source)) break;
        oneShots_.push_back(slot);
    }
}

// Runs before the members are destroyed, so the context is still there for these calls. Each
// stream goes before the source it feeds, and each source lets go of its buffer, since OpenAL will
// not delete a buffer that a source still uses.
OpenAlBackend::~OpenAlBackend() {
    device_->makeCurrent();
    for (auto& [voice, state] : voices_) {
        state.stream.reset();
        detach(state.source);
        alDeleteSources(1, &state.source);
    }
    for (OneShotSlot& slot : oneShots_) {
        detach(slot.source);
        alDeleteSources(1, &slot.source);
    }
}

bool OpenAlBackend::makeSource(Source& source) {
    alGetError();  // start clean so the check is about this call
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // Logged once per backend, however often sources run out.
        if (!reportedNoSource_) Log::line("audio: the mixer has no more sources");
        reportedNoSource_ = true;
        return false;
    }
    // Positions are measured from the listener, which is what placeAt relies on.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    placeAt(source, 0.0f);
    return true;
}

bool OpenAlBackend::streams(const AudioClip& clip) const {
    // Streaming has to be switched on, and the clip needs a file and more than the set length;
    // everything else is played from a whole buffer.
    return streaming_ && clip.file() != nullptr && clip.length() > StreamLongerThanSeconds;
}

bool OpenAlBackend::preload(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return false;
    // For a streamed clip this only tests that the file opens; the stream is dropped at once and
    // nothing is kept for play.
    if (streams(*clip)) return WavSampleStream(*clip->file()).ok();
    device_->makeCurrent();
    return buffers_.bufferFor(clip) != OpenAlBufferCache::NoBuffer;
}

std::vector<float> OpenAlBackend::render(std::size_t frames) {
    return device_->render(frames);
}

// Besides the lookup, this makes the device current, so a method that got a voice from here can
// call OpenAL straight away. For an unknown voice the context is left alone.
OpenAlBackend::VoiceState* OpenAlBackend::find(Voice voice) {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return nullptr;
    device_->makeCurrent();
    return &it->second;
}

const OpenAlBackend::VoiceState* OpenAlBackend::find(Voice voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return nullptr;
    device_->makeCurrent();
    return &it->second;
}

AudioBackend::Voice OpenAlBackend::createVoice() {
    device_->makeCurrent();
    VoiceState state;
    // Without a source there is no voice: the caller gets NoVoice, which the other methods then
    // fail to find and ignore.
    if (!makeSource(state.source)) return NoVoice;
    const Voice voice = next_++;
    voices_.emplace(voice, std::move(state));
    return voice;
}

void OpenAlBackend::destroyVoice(Voice voice) {
    VoiceState* state = find(voice);
    if (!state) return;
    // Its slots are released while the voice can still be found, as stopOneShots looks it up
    // first.
    stopOneShots(voice);
    state->stream.reset();
    detach(state->source);
    alDeleteSources(1, &state->source);
    voices_.erase(voice);
}

void OpenAlBackend::play(Voice voice, std::shared_ptr<const AudioClip> clip, double from) {
    VoiceState* state = find(voice);
    if (!state || !clip) return;
    // The old stream must be gone before its source is given anything else to play.
    state->stream.reset();
    if (streams(*clip)) {
        detach(state->source);
        state->clip = std::move(clip);
        reportPlayed(voice, *state->clip);
        playStreamed(*state, from);
        return;
    }
    // Fetched before clip is moved into the state below.
    const auto buffer = buffers_.bufferFor(clip);
    detach(state->source);
    state->clip = std::move(clip);
    reportPlayed(voice, *state->clip);
    if (buffer == OpenAlBufferCache::NoBuffer) return;  // nothing the mixer can sound
    alSourcei(state->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(state->source, AL_LOOPING, state->loop ? AL_TRUE : AL_FALSE);
    // Set on a stopped source, the offset is where the next play starts.
    alSourcef(state->source, AL_SEC_OFFSET, clampedOffset(*state->clip, from));
    startSource(*state);
}

void OpenAlBackend::playStreamed(VoiceState& state, double from) {
    auto stream = std::make_unique<OpenAlStream>(state.source, state.clip);
    if (!stream->ok()) {
        Log::line("audio: cannot stream clip '" + state.clip->name() + "'");
        // The source was detached and no stream is stored, so the voice counts as not playing.
        return;
    }
    alSourcei(state.source, AL_LOOPING, AL_FALSE);  // the stream wraps by itself
    stream->setLoop(state.loop);
    stream->start(clampedOffset(*state.clip, from));
    state.stream = std::move(stream);
    startSource(state);
}

void OpenAlBackend::startSource(const VoiceState& state) {
    alSourcePlay(state.source);
    // Played first and then paused, since pausing has no effect on a source that is not playing.
    // The source ends up paused, the one state from which hold will resume it.
    if (state.held()) alSourcePause(state.source);
}

bool OpenAlBackend::voiceSounding(const VoiceState& state) {
    // A streaming source also stops when its queue runs dry, so its state alone cannot tell that
    // the clip is over.
    if (state.stream) return !state.stream->ended();
    return sounding(state.source);
}

void OpenAlBackend::stop(Voice voice) {
    VoiceState* state = find(voice);
    if (!state) return;
    // Only the main clip stops; the clip and the voice's one-shots stay.
    state->stream.reset();
    alSourceRewind(state->source);
}

void OpenAlBackend::stopOneShots(Voice voice) {
    if (!find(voice)) return;
    for (OneShotSlot& slot : oneShots_)
        if (slot.owner == voice) release(slot);
}

void OpenAlBackend::seek(Voice voice, double seconds) {
    const VoiceState* state = find(voice);
    // A stopped voice has no place to move: its next play says where it starts.
    if (!state || !state->clip || !voiceSounding(*state)) return;
    if (state->stream) {
        state->stream->start(clampedOffset(*state->clip, seconds));
        // The stream was restarted, so the source is set going again, and paused again if the
        // voice is held.
        startSource(*state);
        return;
    }
    alSourcef(state->source, AL_SEC_OFFSET, clampedOffset(*state->clip, seconds));
}

void OpenAlBackend::setGain(Voice voice, float gain) {
    VoiceState* state = find(voice);
    if (!state) return;
    state->gain = audibleGain(gain);
    alSourcef(state->source, AL_GAIN, state->gain);
    // A slot's own scale is kept apart from the voice's gain so it can be applied afresh: gain 0.5
    // with scale 0.8 sounds at 0.4.
    for (const OneShotSlot& slot : oneShots_)
        if (slot.owner == voice) alSourcef(slot.source, AL_GAIN, state->gain * slot.volumeScale);
}

void OpenAlBackend::setPitch(Voice voice, float pitch) {
    VoiceState* state = find(voice);
    if (!state) return;
    const bool wasHeld = state->held();
    state->pitch = pitch;
    // Zero, negative and NaN pitches are not passed on; the sources keep their last pitch, and
    // whether the voice stands still is left to held().
    if (pitch > 0.0f) {
        alSourcef(state->source, AL_PITCH, pitch);
        for (const OneShotSlot& slot : oneShots_)
            if (slot.owner == voice) alSourcef(slot.source, AL_PITCH, pitch);
    }
    // Sources are touched only when the new pitch changes the answer, so a voice that is paused
    // anyway stays as it is.
    if (state->held() != wasHeld) applyHold(voice, *state);
}

void OpenAlBackend::setPan(Voice voice, float pan) {
    VoiceState* state = find(voice);
    if (!state) return;
    state->pan = clampedPan(pan);
    placeAt(state->source, state->pan);
    for (const OneShotSlot& slot : oneShots_)
        if (slot.owner == voice) placeAt(slot.source, state->pan);
}

void OpenAlBackend::setLoop(Voice voice, bool loop) {
    VoiceState* state = find(voice);
    if (!state) return;
    // Remembered for the next play as well. A streamed voice leaves the source's own looping off,
    // because that would repeat the queued pieces instead of the clip.
    state->loop = loop;
    if (state->stream) {
        state->stream->setLoop(loop);
        return;
    }
    alSourcei(state->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::pause(Voice voice) {
    VoiceState* state = find(voice);
    if (!state || state->paused) return;
    const bool wasHeld = state->held();
    state->paused = true;
    // If the voice was held already, its sources stand still and need no call.
    if (!wasHeld) applyHold(voice, *state);
}

void OpenAlBackend::resume(Voice voice) {
    VoiceState* state = find(voice);
    if (!state || !state->paused) return;
    state->paused = false;
    // Clearing the pause need not end the hold; the sources start again only once held() is false.
    if (!state->held()) applyHold(voice, *state);
}

void OpenAlBackend::applyHold(Voice voice, const VoiceState& state) {
    hold(state.source, state.held());
    for (const OneShotSlot& slot : oneShots_)
        if (slot.owner == voice) hold(slot.source, state.held());
}

void OpenAlBackend::playOneShot(Voice voice, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    const VoiceState* state = find(voice);
    if (!state || !clip) return;
    // Reported before the checks below, so a one-shot counts as played even if no slot or buffer
    // can sound it.
    reportPlayed(voice, *clip);
    // One-shots use a whole buffer whatever the clip's length, and are never streamed.
    const auto buffer = buffers_.bufferFor(clip);
    if (buffer == OpenAlBufferCache::NoBuffer || oneShots_.empty()) return;
    OneShotSlot& slot = claimSlot();
    release(slot);
    slot.owner = voice;
    slot.volumeScale = audibleGain(volumeScale);
    // A running number, not a time; claimSlot reads it to find the oldest.
    slot.startedAt = ++started_;
    alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(slot.source, AL_LOOPING, AL_FALSE);
    alSourcef(slot.source, AL_GAIN, state->gain * slot.volumeScale);
    placeAt(slot.source, state->pan);
    if (state->pitch > 0.0f) alSourcef(slot.source, AL_PITCH, state->pitch);
    alSourcePlay(slot.source);
    if (state->held()) alSourcePause(slot.source);
}

// Takes the first slot that is free or has finished, and otherwise cuts off the oldest: of slots
// numbered 4, 9 and 6, the one with 4. The pool must not be empty, which playOneShot checks
// beforehand.
OpenAlBackend::OneShotSlot& OpenAlBackend::claimSlot() {
    for (OneShotSlot& slot : oneShots_)
        if (slot.owner == NoVoice || !sounding(slot.source)) return slot;
    return *std::min_element(
        oneShots_.begin(), oneShots_.end(),
        [](const OneShotSlot& a, const OneShotSlot& b) { return a.startedAt < b.startedAt; });
}

void OpenAlBackend::release(OneShotSlot& slot) {
    detach(slot.source);
    slot.owner = NoVoice;
}

double OpenAlBackend::position(Voice voice) const {
    const VoiceState* state = find(voice);
    // A held voice still reports its place; a stopped or finished one gives 0.
    if (!state || !voiceSounding(*state)) return 0.0;
    if (state->stream) return state->stream->position();
    ALfloat seconds = 0.0f;
    alGetSourcef(state->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

bool OpenAlBackend::isPlaying(Voice voice) const {
    const VoiceState* state = find(voice);
    return state && voiceSounding(*state);
}

std::size_t OpenAlBackend::oneShotCount(Voice voice) const {
    if (!find(voice)) return 0;
    // A slot keeps its owner until update releases it, so finished ones are left out here by their
    // state.
    return static_cast<std::size_t>(std::count_if(
        oneShots_.begin(), oneShots_.end(),
        [voice](const OneShotSlot& slot) { return slot.owner == voice && sounding(slot.source); }));
}

void OpenAlBackend::update(double gameDelta) {
    (void)gameDelta;  // the device keeps its own time
    device_->makeCurrent();
    // Letting go of finished slots also takes their buffers off the sources.
    for (OneShotSlot& slot : oneShots_)
        if (slot.owner != NoVoice && !sounding(slot.source)) release(slot);
    for (auto& [voice, state] : voices_)
        if (state.stream) state.stream->refill(state.held());
}

}  // namespace engine
