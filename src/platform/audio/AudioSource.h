#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace engine {

// A playback channel: a current clip with volume, pitch and loop, plus one-shots mixed in beside it.
// It sounds only while active (enabled and its object active): otherwise it is silent and paused,
// and becoming active again resumes where it was. Play requests while inactive are refused.
// The channel plays through the scene's audio backend; with none it is silent and keeps its settings.
// The backend must outlive the scene.
class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr const char* TypeName = "AudioSource";
    static constexpr float MaxPitch = 3.0f;

    AudioSource() = default;
    // Copies the settings; the copy gets a voice of its own when it first plays.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A new clip (or none) stops the current one and rewinds; one-shots carry on.
    void setClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // clamped to 0..MaxPitch
    float pan() const { return pan_; }
    // Between the speakers, -1 (left) to 1 (right); its one-shots follow, those sounding too.
    void setPan(float pan);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    // Whether clips started here appear as "sound" events (music channels report their own way).
    void setReportsPlays(bool reports);

    // Plays the clip: from the start if it was playing, else from the position setTime left.
    void Play();
    // Stops the clip and every one-shot; the position goes back to 0.
    void Stop();
    // Mixes clip in at volume × volumeScale without replacing the current clip.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // Seconds into the current clip (0 with no clip).
    float time() const;
    // Moves the playing clip, or the place the next Play starts from; clamped into the clip.
    void setTime(float seconds);
    // The clip is sounding: played, not ended or stopped, and the channel active.
    bool isPlaying() const;
    // One-shots of this channel still sounding (paused ones included).
    std::size_t oneShotCount() const;
    AudioBackend::Voice voice() const { return voice_; }

    void OnActivate() override { followActivation(); }
    void OnDeactivate() override { followActivation(); }
    void OnDestroy() override { Stop(); }
    // The enabled flag changes without a hook, so the channel checks it every frame, active or not.
    bool wantsAnimation() const override { return true; }
    void Animate(float delta) override;

private:
    // The backend voice, made on first need; NoVoice when the scene has no backend.
    AudioBackend::Voice ensureVoice();
    void followActivation();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float pan_ = 0.0f;
    bool loop_ = false;
    bool reportsPlays_ = true;
    float cue_ = 0.0f;  // where the next Play starts when the clip is not playing
    AudioBackend* backend_ = nullptr;
    AudioBackend::Voice voice_ = AudioBackend::NoVoice;
    bool paused_ = false;
};

}  // namespace engine
