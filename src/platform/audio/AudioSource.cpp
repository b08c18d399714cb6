/*
 * Turns a component's settings and play requests into calls on one backend voice, made by the
 * first play that needs it. Setters store the value and pass it on only when a voice exists;
 * ensureVoice hands over the stored values when it makes one. The cue holds the start position
 * while the clip is not playing, and followActivation keeps the voice's pause state in step with
 * the component's active state.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"

namespace engine {

// backend_, voice_, and paused_ keep their defaults, so two sources never destroy the same voice.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      pan_(other.pan_),
      loop_(other.loop_),
      reportsPlays_(other.reportsPlays_),
      cue_(other.cue_) {}

AudioSource::~AudioSource() {
    if (backend_ && voice_ != AudioBackend::NoVoice) backend_->destroyVoice(voice_);
}

AudioBackend::Voice AudioSource::ensureVoice() {
    if (voice_ != AudioBackend::NoVoice) return voice_;
    backend_ = object().scene().services().audio;
    if (!backend_) return AudioBackend::NoVoice;
    voice_ = backend_->createVoice();
    // Settings made before the voice existed were only stored, so they all have to be sent now.
    backend_->setGain(voice_, volume_);
    backend_->setPitch(voice_, pitch_);
    backend_->setPan(voice_, pan_);
    backend_->setLoop(voice_, loop_);
    backend_->setReportsPlays(voice_, reportsPlays_);
    paused_ = false;
    return voice_;
}

void AudioSource::followActivation() {
    if (voice_ == AudioBackend::NoVoice) return;
    const bool shouldPause = !isActive();
    // Runs every frame as well as from the hooks, so the backend is called only when the state
    // changes.
    if (shouldPause == paused_) return;
    paused_ = shouldPause;
    if (paused_)
        backend_->pause(voice_);
    else
        backend_->resume(voice_);
}

void AudioSource::Animate(float delta) {
    (void)delta;
    followActivation();
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (voice_ != AudioBackend::NoVoice) backend_->stop(voice_);
    clip_ = std::move(clip);
    cue_ = 0.0f;
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_ != AudioBackend::NoVoice) backend_->setGain(voice_, volume_);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.0f, MaxPitch);
    if (voice_ != AudioBackend::NoVoice) backend_->setPitch(voice_, pitch_);
}

void AudioSource::setPan(float pan) {
    // std::clamp would let NaN through, so NaN becomes the centre first.
    pan_ = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    if (voice_ != AudioBackend::NoVoice) backend_->setPan(voice_, pan_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voice_ != AudioBackend::NoVoice) backend_->setLoop(voice_, loop_);
}

void AudioSource::Play() {
    if (!clip_ || !isActive() || ensureVoice() == AudioBackend::NoVoice) return;
    // The source may have been enabled since the last Animate; this resumes its voice before the
    // clip starts.
    followActivation();
    // The cue is used once: after setTime(2) on a stopped clip, Play starts at 2 seconds, and
    // another Play while it sounds starts at 0.
    const double from = backend_->isPlaying(voice_) ? 0.0 : cue_;
    cue_ = 0.0f;
    backend_->play(voice_, clip_, from);
}

void AudioSource::Stop() {
    cue_ = 0.0f;
    if (voice_ == AudioBackend::NoVoice) return;
    backend_->stop(voice_);
    // One-shots are stopped by a separate call, which is why setClip can stop the clip and leave
    // them sounding.
    backend_->stopOneShots(voice_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !isActive() || ensureVoice() == AudioBackend::NoVoice) return;
    followActivation();
    backend_->playOneShot(voice_, std::move(clip), std::max(volumeScale, 0.0f));
}

float AudioSource::time() const {
    if (!clip_) return 0.0f;
    if (voice_ != AudioBackend::NoVoice && backend_->isPlaying(voice_))
        return static_cast<float>(backend_->position(voice_));
    return cue_;
}

void AudioSource::setTime(float seconds) {
    if (!clip_) return;
    const float clamped = std::clamp(seconds, 0.0f, clip_->length());
    // While the clip plays the voice holds the position, so the cue is left alone; otherwise the
    // cue keeps it for Play.
    if (voice_ != AudioBackend::NoVoice && backend_->isPlaying(voice_))
        backend_->seek(voice_, clamped);
    else
        cue_ = clamped;
}

bool AudioSource::isPlaying() const {
    return voice_ != AudioBackend::NoVoice && backend_->isPlaying(voice_) && isActive();
}

std::size_t AudioSource::oneShotCount() const {
    return voice_ == AudioBackend::NoVoice ? 0 : backend_->oneShotCount(voice_);
}

void AudioSource::setReportsPlays(bool reports) {
    reportsPlays_ = reports;
    if (backend_ && voice_ != AudioBackend::NoVoice) backend_->setReportsPlays(voice_, reports);
}

}  // namespace engine
